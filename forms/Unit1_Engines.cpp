#include "forms/Unit1.h"

#include "engines/Catalogue.h"

// Rebuilds every engine's name and submit address from what the window holds
// now; the Selected flags stay as they are.
void TForm1::ReadEngine(QObject *)
{
    SubmitValues v;
    v.Title = Title->text();
    v.URL = URL->text();
    v.KeyWords = KeyWords->Text();
    v.Description = Description->Text();

    v.Company = Company->text();
    v.Email = Email->text();
    v.First_Name = First_Name->text();
    v.Last_Name = Last_Name->text();
    v.Street = Street->text();
    v.City = City->text();
    v.State = State->text();
    v.Zip = Zip->text();
    v.Country_ID = Country_ID->Text();
    v.Country = Country->Text();
    v.Phone = Phone->text();
    v.Fax = Fax->text();

    v.Excite_Lang = Excite_Lang->Text();
    v.Excite_Cat = Excite_Cat->Text();
    v.Magellan_Lang = Magellan_Lang->Text();
    v.Magellan_Cat = Magellan_Cat->Text();
    v.WebCraw_Lang = WebCraw_Lang->Text();
    v.WebCraw_Cat = WebCraw_Cat->Text();
    v.Jayde_Cat = Jayde_Cat->Text();
    v.Yellow_Cat = Yellow_Cat->Text();
    v.Shopping_Cat = Shopping_Cat->Text();
    v.TotalSeek_Cat = TotalSeek_Cat->Text();

    v.Full_Name = Full_Name;
    v.AllDeal_Code = AllDeal_Code;
    v.MSN_Code = MSN_Code;
    v.whatUseek_Code = whatUseek_Code;
    v.whatUseek_ItemIndex = whatUseek_Cat->ItemIndex();

    RebuildEngines(Engines, v, Hosts);
}
