// File > Open, Save and Save As, and the unsaved-changes mark: the enabled
// state of File > Save.

#include "forms/Unit1.h"

#include "platform/gui/ErrorBox.h"

namespace {
// The caption of a titled project: the file's name with its extension, never
// its folder. On Linux only "/" parts folders; "\" and ":" belong to the name.
QString TitledCaption(const QString &path)
{
    return QStringLiteral("Tarnwick 2000 - ") + path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
}

// The commands run from a menu's signal, so a failed write must end here, at
// the error box, and not unwind through Qt.

void TForm1::Open1Click()
{
    RunGuarded([this] {
        OpenDialog1.InitialDir = Start_Dir;
        if (!OpenDialog1.Execute(this))
            return;
        New1Click();
        Project_File = OpenDialog1.FileName;
        ReadData(this, Project_File);
        Hide_All(this);
        Save1->setEnabled(false);
        setWindowTitle(TitledCaption(Project_File));
    });
}

void TForm1::Save1Click()
{
    if (Project_File.isEmpty()) {
        SaveAs1Click();
        return;
    }
    RunGuarded([this] {
        WriteData(this, Project_File);
        Hide_All(this);
        Save1->setEnabled(false);
    });
}

void TForm1::SaveAs1Click()
{
    RunGuarded([this] {
        SaveDialog1.InitialDir = Start_Dir;
        if (!SaveDialog1.Execute(this))
            return;
        Project_File = SaveDialog1.FileName;
        WriteData(this, Project_File);
        Hide_All(this);
        Save1->setEnabled(false);
        setWindowTitle(TitledCaption(Project_File));
    });
}

// Every profile field reports here: the edits and memos at every change of
// their text, the program's own included; the two country boxes only for the
// user's typing or picking.
void TForm1::CompanyChange() { Save1->setEnabled(true); }
void TForm1::EmailChange() { Save1->setEnabled(true); }
void TForm1::First_NameChange() { Save1->setEnabled(true); }
void TForm1::Last_NameChange() { Save1->setEnabled(true); }
void TForm1::StreetChange() { Save1->setEnabled(true); }
void TForm1::CityChange() { Save1->setEnabled(true); }
void TForm1::StateChange() { Save1->setEnabled(true); }
void TForm1::ZipChange() { Save1->setEnabled(true); }
void TForm1::Country_IDChange() { Save1->setEnabled(true); }
void TForm1::CountryChange() { Save1->setEnabled(true); }
void TForm1::PhoneChange() { Save1->setEnabled(true); }
void TForm1::FaxChange() { Save1->setEnabled(true); }
void TForm1::TitleChange() { Save1->setEnabled(true); }
void TForm1::URLChange() { Save1->setEnabled(true); }
void TForm1::KeyWordsChange() { Save1->setEnabled(true); }
void TForm1::DescriptionChange() { Save1->setEnabled(true); }
