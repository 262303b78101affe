// The project file's writer and reader on the main window. The file's keys,
// their order and the stored form of the values live in profile/ProjectFile.

#include "forms/Unit1.h"

#include "engines/CategoryCodes.h"
#include "profile/ProjectFile.h"

namespace {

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
    source.Text = [this](ProjectText text) { return TextOf(text); };
    WriteProject(FileName, source);
}

void TForm1::ReadData(QObject *, const QString &FileName)
{
    ProjectSink sink;
    sink.Tick = [this](int n, uint16_t value) { CheckBox_Value[n] = value; };
    sink.Text = [this](ProjectText text, const QString &value) { PutText(text, value); };
    ReadProject(FileName, sink);

    ShowCode(AllDeal_Cat, AllDeal_Code_Table, AllDeal_Code);
    ShowCode(MSN_Cat, MSN_Code_Table, MSN_Code);
    ShowCode(whatUseek_Cat, whatUseek_Code_Table, whatUseek_Code);

    for (int n = 1; n <= EngineCount; ++n) {
        EngineBox(n)->setChecked(CheckBox_Value[n] == 1);
        Engines[n].Selected = EngineBox(n)->isChecked();
    }
}
