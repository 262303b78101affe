// The project file's writer and reader on the main window. The file's keys,
// their order and the stored form of the values live in profile/ProjectFile.

#include "forms/Unit1.h"

#include "engines/CategoryCodes.h"
#include "profile/ProjectFile.h"

namespace {

// The control or variable behind one text of the project file.
struct TextHolder
{
    QLineEdit *edit = nullptr;
    TMemo *memo = nullptr;
    TComboBox *box = nullptr;
    QString *code = nullptr;
};

TextHolder HolderOf(TForm1 &f, ProjectText text)
{
    switch (text) {
    case ProjectText::Title: return {f.Title};
    case ProjectText::URL: return {f.URL};
    case ProjectText::KeyWords: return {nullptr, f.KeyWords};
    case ProjectText::Description: return {nullptr, f.Description};
    case ProjectText::Company: return {f.Company};
    case ProjectText::Email: return {f.Email};
    case ProjectText::First_Name: return {f.First_Name};
    case ProjectText::Last_Name: return {f.Last_Name};
    case ProjectText::Country_ID: return {nullptr, nullptr, f.Country_ID};
    case ProjectText::Country: return {nullptr, nullptr, f.Country};
    case ProjectText::City: return {f.City};
    case ProjectText::Zip: return {f.Zip};
    case ProjectText::State: return {f.State};
    case ProjectText::Street: return {f.Street};
    case ProjectText::Phone: return {f.Phone};
    case ProjectText::Fax: return {f.Fax};
    case ProjectText::Excite_Lang: return {nullptr, nullptr, f.Excite_Lang};
    case ProjectText::Excite_Cat: return {nullptr, nullptr, f.Excite_Cat};
    case ProjectText::Magellan_Lang: return {nullptr, nullptr, f.Magellan_Lang};
    case ProjectText::Magellan_Cat: return {nullptr, nullptr, f.Magellan_Cat};
    case ProjectText::Yellow_Cat: return {nullptr, nullptr, f.Yellow_Cat};
    case ProjectText::Shopping_Cat: return {nullptr, nullptr, f.Shopping_Cat};
    case ProjectText::WebCraw_Lang: return {nullptr, nullptr, f.WebCraw_Lang};
    case ProjectText::WebCraw_Cat: return {nullptr, nullptr, f.WebCraw_Cat};
    case ProjectText::Jayde_Cat: return {nullptr, nullptr, f.Jayde_Cat};
    case ProjectText::TotalSeek_Cat: return {nullptr, nullptr, f.TotalSeek_Cat};
    case ProjectText::MSN_Code: return {nullptr, nullptr, nullptr, &f.MSN_Code};
    case ProjectText::AllDeal_Code: return {nullptr, nullptr, nullptr, &f.AllDeal_Code};
    case ProjectText::whatUseek_Code: return {nullptr, nullptr, nullptr, &f.whatUseek_Code};
    }
    return {};
}

QString TextOf(const TextHolder &h)
{
    if (h.edit)
        return h.edit->text();
    if (h.memo)
        return h.memo->Text();
    if (h.box)
        return h.box->Text();
    return *h.code;
}

// An edit or memo reports a change, and so enables File > Save, only when its
// text really changes; the combo boxes report none to the program's settings.
void PutText(const TextHolder &h, const QString &text)
{
    if (h.edit) {
        if (h.edit->text() != text)
            h.edit->setText(text);
    } else if (h.memo) {
        h.memo->SetText(text);
    } else if (h.box) {
        h.box->SetText(text);
    } else {
        *h.code = text;
    }
}

// Chooses the item whose code is exactly the loaded one; with none, the box is
// emptied and no item stays chosen. The code itself stays as loaded.
void ShowCode(TComboBox *box, const CodeTable &table, const QString &code)
{
    box->SetItemIndex(table.ItemOfCode(code));
}

}  // namespace

void TForm1::WriteData(QObject *, const QString &FileName)
{
    ProjectSource source;
    source.Ticked = [this](int n) { return EngineBox(n)->isChecked(); };
    source.Text = [this](ProjectText text) { return TextOf(HolderOf(*this, text)); };
    WriteProject(FileName, source);
}

void TForm1::ReadData(QObject *, const QString &FileName)
{
    ProjectSink sink;
    sink.Tick = [this](int n, uint16_t value) { CheckBox_Value[n] = value; };
    sink.Text = [this](ProjectText text, const QString &value) { PutText(HolderOf(*this, text), value); };
    ReadProject(FileName, sink);

    ShowCode(AllDeal_Cat, AllDeal_Code_Table, AllDeal_Code);
    ShowCode(MSN_Cat, MSN_Code_Table, MSN_Code);
    ShowCode(whatUseek_Cat, whatUseek_Code_Table, whatUseek_Code);

    for (int n = 1; n <= EngineCount; ++n) {
        EngineBox(n)->setChecked(CheckBox_Value[n] == 1);
        Engines[n].Selected = EngineBox(n)->isChecked();
    }
}
