// The project file's writer and reader on the real main window.

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "common/Files.h"
#include "common/MainWindowTest.h"
#include "common/RandomTexts.h"
#include "common/RefusedWrites.h"
#include "engines/CategoryCodes.h"

namespace {

// The controls of the 26 stored texts, in the file's order, by object name.
const char *const TextControls[] = {
    "Title", "URL", "KeyWords", "Description", "Company", "Email", "First_Name", "Last_Name", "Country_ID",
    "Country", "City", "Zip", "State", "Street", "Phone", "Fax", "Excite_Lang", "Excite_Cat", "Magellan_Lang",
    "Magellan_Cat", "Yellow_Cat", "Shopping_Cat", "WebCraw_Lang", "WebCraw_Cat", "Jayde_Cat", "TotalSeek_Cat"};

// The sections of the choices from Magellan's to AllDeal's, empty, as the
// writer adds them in its order.
const QByteArray EmptyChoicesMagellanToAllDeal =
    "[Magellan]\r\nLanguage=\r\nCategory=\r\n"
    "[Yellow]\r\nCategory=\r\n"
    "[Shopping]\r\nCategory=\r\n"
    "[WebCraw]\r\nLanguage=\r\nCategory=\r\n"
    "[Jayde]\r\nCategory=\r\n"
    "[TotalSeek]\r\nCategory=\r\n"
    "[MSN]\r\nCategory=\r\n"
    "[AllDeal]\r\nCategory=\r\n";

// Everything of the window that a project file holds or that a read sets.
struct WindowState
{
    // Indexed by engine number 1 to 32; index 0 is unused and stays false in every state, so
    // comparisons ignore it.
    std::array<bool, 33> ticked{}, selected{};
    // One text per entry of TextControls, in that order.
    std::vector<QString> texts;
    QString msnCode, allDealCode, whatUseekCode;
    QString allDealText, msnText, whatUseekText;
    int allDealItem = 0, msnItem = 0, whatUseekItem = 0;

    // Compares every field. Tests check it with EXPECT_TRUE because the struct has no printer.
    bool operator==(const WindowState &o) const
    {
        return ticked == o.ticked && selected == o.selected && texts == o.texts && msnCode == o.msnCode
               && allDealCode == o.allDealCode && whatUseekCode == o.whatUseekCode && allDealText == o.allDealText
               && msnText == o.msnText && whatUseekText == o.whatUseekText && allDealItem == o.allDealItem
               && msnItem == o.msnItem && whatUseekItem == o.whatUseekItem;
    }
};

// The writer and the reader work on the window unshown.
class ProjectFiles : public MainWindowTest
{
protected:
    // Set in the constructor, so the flag is already in place when SetUp runs.
    ProjectFiles() { showWindow = false; }

    void SetUp() override
    {
        // The temporary directory must exist before any test writes a project into it.
        ASSERT_TRUE(dir.isValid());
        MainWindowTest::SetUp();
    }

    // Every project file lives in the temporary directory, which is removed together with the
    // fixture.
    QString Path(const QString &name = QStringLiteral("project.twk")) const { return dir.filePath(name); }

    // The box's tick and the engine's Selected flag are read separately, since they can disagree
    // and a read has to set both.
    WindowState State() const
    {
        WindowState s;
        for (int n = 1; n <= 32; ++n) {
            s.ticked[n] = form->EngineBox(n)->isChecked();
            s.selected[n] = form->Engines[n].Selected;
        }
        for (const char *name : TextControls)
            s.texts.push_back(TextOf(Control(name)));
        s.msnCode = form->MSN_Code;
        s.allDealCode = form->AllDeal_Code;
        s.whatUseekCode = form->whatUseek_Code;
        s.allDealText = form->AllDeal_Cat->Text();
        s.msnText = form->MSN_Cat->Text();
        s.whatUseekText = form->whatUseek_Cat->Text();
        s.allDealItem = form->AllDeal_Cat->ItemIndex();
        s.msnItem = form->MSN_Cat->ItemIndex();
        s.whatUseekItem = form->whatUseek_Cat->ItemIndex();
        return s;
    }

    // Ticks every box and fills every text, so that a read has to replace them.
    void Scramble()
    {
        // Both the tick and the Selected flag are set, so a read that updates only one of them
        // shows up in State.
        for (int n = 1; n <= 32; ++n) {
            form->EngineBox(n)->setChecked(true);
            form->Engines[n].Selected = true;
        }
        for (const char *name : TextControls)
            SetTextOf(Control(name), QStringLiteral("old ") + QLatin1String(name));
        // Item 3 on the three category boxes and "old" in their code variables. A read that leaves
        // them alone is then seen.
        form->AllDeal_Cat->SetItemIndex(3);
        form->MSN_Cat->SetItemIndex(3);
        form->whatUseek_Cat->SetItemIndex(3);
        form->AllDeal_Code = form->MSN_Code = form->whatUseek_Code = QStringLiteral("old");
    }

    QTemporaryDir dir;
};

// Each text of a project reaches the control of its name, or the window's
// variable of its name for a category code, in both directions.
TEST_F(ProjectFiles, EveryTextIsBoundToThePlaceOfItsName)
{
    // The three names whose text lives in a variable of the window rather than in a control.
    const std::map<std::string, QString TForm1::*> codes = {
        {"AllDeal_Code", &TForm1::AllDeal_Code},
        {"MSN_Code", &TForm1::MSN_Code},
        {"whatUseek_Code", &TForm1::whatUseek_Code},
    };
    // For each stored text, the value is put in by its id and read back from the named place. A
    // value is then set at that place directly and read back by id, so both directions are tied to
    // the same place.
    for (const ProjectTextRow &row : ProjectTexts) {
        SCOPED_TRACE(row.Name);
        const QString put = QStringLiteral("put ") + QLatin1String(row.Name);
        const QString set = QStringLiteral("set ") + QLatin1String(row.Name);
        form->PutText(row.Id, put);
        EXPECT_EQ(form->TextOf(row.Id), put);
        // A code row has no control: ControlOf must give null and the value must land in the
        // variable.
        if (const auto code = codes.find(row.Name); code != codes.end()) {
            EXPECT_EQ(form->ControlOf(row.Id), nullptr);
            EXPECT_EQ(form.get()->*code->second, put);
            form.get()->*code->second = set;
        } else {
            ASSERT_NE(Control(row.Name), nullptr);
            EXPECT_EQ(form->ControlOf(row.Id), Control(row.Name));
            EXPECT_EQ(TextOf(Control(row.Name)), put);
            SetTextOf(Control(row.Name), set);
        }
        // The id reads back the value just set at the place, whichever kind of place it is.
        EXPECT_EQ(form->TextOf(row.Id), set);
    }
}

TEST_F(ProjectFiles, FreshProjectGivesTheBareFile)
{
    const WindowState before = State();
    const QString title = form->windowTitle();
    form->WriteData(form.get(), Path());

    // The fresh file holds all 32 boxes at 0. Then come the 16 profile keys, with the underscores
    // of their control names written as blanks. Last come the choice sections, every line ending
    // in CR LF.
    QByteArray expected = "[CheckBox]\r\n";
    for (int n = 1; n <= 32; ++n)
        expected += "CheckBox" + QByteArray::number(n) + "=0\r\n";
    expected +=
        "[User Info]\r\nTitle=\r\nURL=\r\nKeyWords=\r\nDescription=\r\nCompany=\r\nEmail=\r\nFirst Name=\r\n"
        "Last Name=\r\nCountry ID=\r\nCountry=\r\nCity=\r\nZip=\r\nState=\r\nStreet=\r\nPhone=\r\nFax=\r\n"
        "[Excite]\r\nLanguage=\r\nCategory=\r\n" + EmptyChoicesMagellanToAllDeal + "[whatUseek]\r\nCategory=\r\n";
    // Compared byte for byte, so order, spelling and line ends all count.
    EXPECT_EQ(ReadAll(Path()), expected);

    // The writer changes nothing in the window.
    EXPECT_TRUE(State() == before);
    // Writing alone does not mark the project saved: Save stays disabled, and the caption and
    // project path stay as they were.
    EXPECT_FALSE(form->Save1->isEnabled());
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_TRUE(form->Project_File.isEmpty());
}

TEST_F(ProjectFiles, SavingOverAFileChangesOnlyItsValues)
{
    // The existing file has a comment line, blank lines, a foreign section, an unknown key and a
    // key spelt in lower case. Its keys are out of order, and it has a CheckBox40 beyond the 32
    // engines.
    const QByteArray before =
        "; notes by the user \xE9\r\n"
        "\r\n"
        "[whatUseek]\r\n"
        "Category=old\r\n"
        "\r\n"
        "[Mine]\r\n"
        "Title=stays\r\n"
        "\r\n"
        "[User Info]\r\n"
        "Fax=555 old\r\n"
        "title=old title\r\n"
        "Hobby=chess\r\n"
        "\r\n"
        "[CheckBox]\r\n"
        "CheckBox32=1\r\n"
        "CheckBox1=1\r\n"
        "CheckBox40=1\r\n";
    WriteAll(Path(), before);

    // The title holds an equals sign, brackets, a semicolon, a trailing blank and an accented
    // letter. All of these must be written as they stand.
    form->Title->setText(QStringLiteral("Caf\u00e9 = [best] ; open "));
    form->EngineBox(3)->setChecked(true);
    form->Excite_Lang->SetItemIndex(3);  // "French "
    form->whatUseek_Code = QStringLiteral("363");
    form->WriteData(form.get(), Path());

    // Lines the writer does not own stay where they were, including "Title=stays" in the foreign
    // section, since keys match only within their section. An existing key matched without regard
    // to case keeps its spelling and gets the new value, so "title" carries the title. Missing
    // keys are added after the last key of their section, before its blank line. CheckBox40 keeps
    // its 1, and the é arrives as the single byte 0xE9.
    QByteArray expected =
        "; notes by the user \xE9\r\n"
        "\r\n"
        "[whatUseek]\r\n"
        "Category=363\r\n"
        "\r\n"
        "[Mine]\r\n"
        "Title=stays\r\n"
        "\r\n"
        "[User Info]\r\n"
        "Fax=\r\n"
        "title=Caf\xE9 = [best] ; open \r\n"
        "Hobby=chess\r\n"
        "URL=\r\nKeyWords=\r\nDescription=\r\nCompany=\r\nEmail=\r\nFirst Name=\r\nLast Name=\r\n"
        "Country ID=\r\nCountry=\r\nCity=\r\nZip=\r\nState=\r\nStreet=\r\nPhone=\r\n"
        "\r\n"
        "[CheckBox]\r\n"
        "CheckBox32=0\r\n"
        "CheckBox1=0\r\n"
        "CheckBox40=1\r\n";
    // Boxes 2 to 31 were missing, so they follow the three existing keys in number order; only box
    // 3 is ticked.
    for (int n = 2; n <= 31; ++n)
        expected += "CheckBox" + QByteArray::number(n) + (n == 3 ? "=1\r\n" : "=0\r\n");
    // The missing sections go at the end. whatUseek already exists, so it is updated in place and
    // not added again.
    expected +=
        "[Excite]\r\nLanguage=French \r\nCategory=\r\n" + EmptyChoicesMagellanToAllDeal;
    EXPECT_EQ(ReadAll(Path()), expected);

    // Every key now exists, so a second save adds nothing and gives the same bytes.
    form->WriteData(form.get(), Path());
    EXPECT_EQ(ReadAll(Path()), expected) << "a second save gives the same file";
}

struct ReaderCase
{
    const char *what;
    QByteArray file;  // "<none>": no file at the path
    // Runs against the window after the read.
    std::function<void(TForm1 &)> check;
};

// What a read gives, one file per case; the window is filled beforehand so
// that every value has to come from the read.
TEST_F(ProjectFiles, ReaderCases)
{
    // Each case builds a file holding only CheckBox32 with the given value. The stored value is
    // the number wrapped to 16 bits: "65537" gives 1, "65536" gives 0 and "-65535" gives 1. Text,
    // decimals and "4294967297" give 0, and the box is ticked only when the stored value is 1.
    auto tick = [](const char *value, bool ticked, uint16_t stored) {
        return ReaderCase{value, QByteArray("[CheckBox]\r\nCheckBox32=") + value + "\r\n", [=](TForm1 &f) {
                              EXPECT_EQ(f.EngineBox(32)->isChecked(), ticked);
                              EXPECT_EQ(f.Engines[32].Selected, ticked);
                              EXPECT_EQ(f.CheckBox_Value[32], stored);
                          }};
    };
    // The read keeps the value in the code variable as it stands and picks the box item whose code
    // equals it exactly. So for whatUseek "15" selects item 0 but " 15" selects none, and for
    // AllDeal "5" and "03" select none. With no item the box's text is empty.
    auto code = [](const char *section, const char *value, TComboBox *TForm1::*box, int item,
                   QString TForm1::*variable) {
        return ReaderCase{value, QByteArray("[") + section + "]\r\nCategory=" + value + "\r\n", [=](TForm1 &f) {
                              EXPECT_EQ(f.*variable, QLatin1String(value));
                              EXPECT_EQ((f.*box)->ItemIndex(), item);
                              EXPECT_EQ((f.*box)->Text(), item < 0 ? QString() : (f.*box)->itemText(item));
                          }};
    };
    // 3000 characters arrive as the first 2047. In the memo case, 2046 letters followed by an
    // escaped CR LF would take 2048 characters. The cut at 2047 would leave a lone CR, and that CR
    // is dropped as well, leaving 2046.
    const QString long3000 = QString(1000, 'x') + QString(1000, 'y') + QString(1000, 'z');
    // Sections and keys in an order the writer never uses. A value keeps everything after the
    // first equals sign, so "Title==x=" gives "=x=". Blanks around a value are kept, and
    // "Description.Escaped=1" turns the written \r\n into a real CR LF.
    const QByteArray ordered =
        "[whatUseek]\r\nCategory=840\r\n[Excite]\r\nCategory=Games\r\nLanguage=French \r\n"
        "[User Info]\r\nFax= 1 \r\nDescription=a\\r\\nb\r\nDescription.Escaped=1\r\nTitle==x=\r\n"
        "[CheckBox]\r\nCheckBox30=1\r\nCheckBox3=1\r\n";

    const ReaderCase cases[] = {
        tick("1", true, 1),
        tick("65537", true, 1),
        tick("0", false, 0),
        tick("2", false, 2),
        tick("257", false, 257),
        tick("65536", false, 0),
        tick("", false, 0),
        tick("yes", false, 0),
        tick("1.5", false, 0),
        tick("4294967297", false, 0),
        tick("-65535", true, 1),
        {"3000 characters arrive as 2047", "[User Info]\r\nCompany=" + long3000.toLatin1() + "\r\n",
         [&](TForm1 &f) { EXPECT_EQ(f.Company->text(), long3000.left(2047)); }},
        {"missing file", "<none>",
         [](TForm1 &f) {
             // With no file the read still resets the window: every box is cleared and every text
             // emptied.
             for (int n = 1; n <= 32; ++n) {
                 EXPECT_FALSE(f.EngineBox(n)->isChecked());
                 EXPECT_FALSE(f.Engines[n].Selected);
             }
             for (const char *name : TextControls)
                 EXPECT_EQ(TextOf(f.findChild<QWidget *>(QLatin1String(name))), QString()) << name;
             EXPECT_TRUE(f.AllDeal_Code.isEmpty() && f.MSN_Code.isEmpty() && f.whatUseek_Code.isEmpty());
             EXPECT_TRUE(f.AllDeal_Cat->Text().isEmpty() && f.MSN_Cat->Text().isEmpty()
                         && f.whatUseek_Cat->Text().isEmpty());
         }},
        {"sections and keys in another order", ordered,
         [](TForm1 &f) {
             // Only the boxes named in the file end up ticked. Box 1, ticked by Scramble, is
             // cleared, and Company, absent from the file, is emptied as well.
             EXPECT_TRUE(f.EngineBox(3)->isChecked() && f.EngineBox(30)->isChecked());
             EXPECT_FALSE(f.EngineBox(1)->isChecked());
             EXPECT_EQ(f.Title->text(), "=x=");
             EXPECT_EQ(f.Fax->text(), " 1 ");
             EXPECT_EQ(f.Description->Text(), "a\r\nb");
             EXPECT_EQ(f.Excite_Lang->Text(), "French ");
             EXPECT_EQ(f.Excite_Cat->Text(), "Games");
             EXPECT_EQ(f.whatUseek_Code, "840");
             // Code 840 selects its item through the code table, and the box shows that item's
             // text.
             EXPECT_EQ(f.whatUseek_Cat->Text(), "Family");
             EXPECT_EQ(f.Company->text(), "");
         }},
        {"a memo text cut between CR and LF", "[User Info]\r\nDescription=" + QByteArray(2046, 'd')
             + "\\r\\nmore\r\nDescription.Escaped=1\r\n",
         [](TForm1 &f) { EXPECT_EQ(f.Description->Text(), QString(2046, 'd')); }},
        {"a choice that is no item", "[Jayde]\r\nCategory=Knitting \r\n",
         [](TForm1 &f) { EXPECT_EQ(f.Jayde_Cat->Text(), "Knitting "); }},
        code("AllDeal", "12", &TForm1::AllDeal_Cat, 7, &TForm1::AllDeal_Code),
        code("AllDeal", "5", &TForm1::AllDeal_Cat, -1, &TForm1::AllDeal_Code),
        code("AllDeal", "03", &TForm1::AllDeal_Cat, -1, &TForm1::AllDeal_Code),
        code("AllDeal", "15", &TForm1::AllDeal_Cat, 8, &TForm1::AllDeal_Code),
        code("MSN", "1129424", &TForm1::MSN_Cat, 68, &TForm1::MSN_Code),
        code("MSN", "12", &TForm1::MSN_Cat, -1, &TForm1::MSN_Code),
        code("whatUseek", "15", &TForm1::whatUseek_Cat, 0, &TForm1::whatUseek_Code),
        code("whatUseek", " 15", &TForm1::whatUseek_Cat, -1, &TForm1::whatUseek_Code),
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path());
        if (c.file != "<none>")
            WriteAll(Path(), c.file);
        Scramble();
        form->ReadData(form.get(), Path());
        c.check(*form);
    }
    // The item texts at the indexes the code cases rely on are pinned, so each index in the cases
    // points at the intended item.
    EXPECT_EQ(form->AllDeal_Cat->itemText(7), "Regional");
    EXPECT_EQ(form->MSN_Cat->itemText(68), "--Weather");
    EXPECT_EQ(form->whatUseek_Cat->itemText(0), "Automotive");
}

// The read's own text changes reach the profile fields' change handlers only
// where a text differs; the combo boxes report none.
TEST_F(ProjectFiles, ReadRaisesChangesOnlyWhereATextDiffers)
{
    // In the fresh window every text is empty. So only Company and Description differ after this
    // read, and Fax stays empty as before.
    WriteAll(Path(), "[User Info]\r\nCompany=Acme\r\nDescription=Nice\r\nCountry=France\r\nFax=\r\n");
    // One spy per stored text, in TextControls order, on the line edit's text signal or the memo's
    // or combo box's Change signal.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char *name : TextControls) {
        QWidget *w = Control(name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            spies.push_back(std::make_unique<QSignalSpy>(edit, &QLineEdit::textChanged));
        else if (auto *memo = qobject_cast<TMemo *>(w))
            spies.push_back(std::make_unique<QSignalSpy>(memo, &TMemo::Change));
        else
            spies.push_back(std::make_unique<QSignalSpy>(qobject_cast<TComboBox *>(w), &TComboBox::Change));
    }
    form->ReadData(form.get(), Path());
    for (size_t i = 0; i < spies.size(); ++i) {
        const std::string name = TextControls[i];
        // Country differs too, but as a combo box it must not report.
        const int expected = name == "Company" || name == "Description" ? 1 : 0;
        EXPECT_EQ(spies[i]->count(), expected) << name;
    }
    EXPECT_EQ(form->Country->Text(), "France");
    // Save becomes enabled only through the handlers of the fields that changed.
    EXPECT_TRUE(form->Save1->isEnabled()) << "the changed fields' handlers ran";

    // The same file again: every text is equal, nothing reports.
    form->Save1->setEnabled(false);
    for (auto &spy : spies)
        spy->clear();
    // The same file read again changes no text, so no signal fires and Save stays disabled.
    form->ReadData(form.get(), Path());
    for (size_t i = 0; i < spies.size(); ++i)
        EXPECT_EQ(spies[i]->count(), 0) << TextControls[i];
    EXPECT_FALSE(form->Save1->isEnabled());
}

// Random profiles: saved, then opened over a changed window, every control
// and code comes back.
TEST_F(ProjectFiles, RandomProfilesRoundTrip)
{
    // A fixed seed makes every round repeatable.
    RandomTexts random(1999);
    std::mt19937 &rng = random.Engine();
    const CodeTable *tables[] = {&MSN_Code_Table, &AllDeal_Code_Table, &whatUseek_Code_Table};
    QString TForm1::*codes[] = {&TForm1::MSN_Code, &TForm1::AllDeal_Code, &TForm1::whatUseek_Code};
    for (int round = 0; round < 40; ++round) {
        for (int n = 1; n <= 32; ++n) {
            form->EngineBox(n)->setChecked(random.Coin());
            form->Engines[n].Selected = form->EngineBox(n)->isChecked();
        }
        for (const char *name : TextControls) {
            auto *box = qobject_cast<TComboBox *>(Control(name));
            // Half the time a combo box with items gets one of its items. Otherwise a random text
            // goes in, which need not be an item.
            if (box && box->count() > 0 && random.Coin())
                box->SetItemIndex(std::uniform_int_distribution<int>(0, box->count() - 1)(rng));
            else
                SetTextOf(Control(name), random.Next());
        }
        for (int i = 0; i < 3; ++i) {
            // Half the time a real code from the table, otherwise four random characters that may
            // match no item.
            const int row = std::uniform_int_distribution<int>(0, tables[i]->count - 1)(rng);
            form.get()->*codes[i] = random.Coin() ? *tables[i]->CodeOfItem(row) : random.Next(4);
        }
        // The category boxes are set from their codes, as a read sets them. Without this the saved
        // state could never equal the read one.
        form->AllDeal_Cat->SetItemIndex(AllDeal_Code_Table.ItemOfCode(form->AllDeal_Code));
        form->MSN_Cat->SetItemIndex(MSN_Code_Table.ItemOfCode(form->MSN_Code));
        form->whatUseek_Cat->SetItemIndex(whatUseek_Code_Table.ItemOfCode(form->whatUseek_Code));

        const WindowState saved = State();
        // Half the rounds write a new file and the rest write over the previous round's file, so
        // both kinds of save are round-tripped.
        if (random.Coin())
            QFile::remove(Path());
        form->WriteData(form.get(), Path());
        Scramble();
        form->ReadData(form.get(), Path());
        const WindowState read = State();
        // An assert, so the first round that differs stops the test with its number.
        ASSERT_TRUE(read == saved) << "round " << round;
    }
}

TEST_F(ProjectFiles, FailedSaveChangesNothing)
{
    const QByteArray before = "[CheckBox]\r\nCheckBox1=1\r\n";
    // Three paths that cannot be written: a read-only file, a directory standing where the file
    // should be, and a file inside a folder that does not exist.
    const QString readOnly = Path(QStringLiteral("locked.twk"));
    WriteAll(readOnly, before);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString folder = Path(QStringLiteral("folder.twk"));
    QDir().mkdir(folder);
    const QString noFolder = Path(QStringLiteral("no such folder/project.twk"));

    // The window has unsaved changes on a project whose path is the read-only file, so a failed
    // save has state it must leave alone.
    form->Company->setText(QStringLiteral("Acme"));
    form->EngineBox(5)->setChecked(true);
    form->Engines[5].Selected = true;
    form->Project_File = readOnly;
    form->Save1->setEnabled(true);
    const WindowState window = State();
    const QString title = form->windowTitle();

    for (const QString &path : {readOnly, folder, noFolder}) {
        errors.clear();
        RunGuarded([&] { form->WriteData(form.get(), path); });
        // Each failed write shows exactly one error box naming the path.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Unable to write to " + path + ".");
        // The failure leaves the window, the Save action, the caption and the project path as they
        // were.
        EXPECT_TRUE(State() == window);
        EXPECT_TRUE(form->Save1->isEnabled());
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_EQ(form->Project_File, readOnly);
    }
    // The three expected boxes are cleared, so only boxes not checked here remain recorded.
    errors.clear();
    // The read-only file keeps its bytes, the directory stays, and no file appears in the missing
    // folder.
    EXPECT_EQ(ReadAll(readOnly), before);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFile::exists(noFolder));
}

// File > Save on a disk that takes no more bytes, or only some: the error box
// shows, and the file, the window, the caption, the mark and the category
// panel stay as they were. The same save with room to spare then goes through.
TEST_F(ProjectFiles, FileSaveThatTheSystemRefusesChangesNothing)
{
    // Each line is 21 characters, so 400 of them make at least 8400 characters and a file above
    // 8000 bytes. That leaves room for a half-size limit that still cuts the write short.
    form->Description->SetText(QString(QStringLiteral("A long description.\r\n")).repeated(400));
    form->Project_File = Path();
    // The file is written once, so the refused saves have known bytes to compare against.
    form->WriteData(form.get(), form->Project_File);
    const QByteArray before = ReadAll(form->Project_File);
    ASSERT_GT(before.size(), 8000);

    form->setWindowTitle(QStringLiteral("Tarnwick 2000 - project.twk"));
    // Typing one letter turns Save on, and it also gives the final save something new to write.
    form->Company->setText(QStringLiteral("A"));  // one letter typed: the mark is on
    ASSERT_TRUE(form->Save1->isEnabled());
    // Opens the category panel whose Excite_Lang and Excite_Cat controls must stay shown after
    // each refused save.
    form->Show_Choices(3);
    const WindowState window = State();

    // A limit of 0 refuses every byte. Half the file's size lets part of the write through, so
    // both a refused write and a partial one must leave the old file whole.
    for (const rlim_t limit : {rlim_t(0), rlim_t(before.size() / 2)}) {
        SCOPED_TRACE(limit);
        errors.clear();
        {
            // Scoped, so the limit is lifted again before the checks run.
            FileSizeLimit full(limit);
            form->Save1->trigger();
        }
        EXPECT_EQ(errors, QStringList{"Unable to write to " + form->Project_File + "."});
        EXPECT_EQ(ReadAll(form->Project_File), before);
        EXPECT_TRUE(State() == window);
        EXPECT_EQ(form->windowTitle(), "Tarnwick 2000 - project.twk");
        EXPECT_TRUE(form->Save1->isEnabled());
        EXPECT_FALSE(form->Excite_Lang->isHidden());
        EXPECT_FALSE(form->Excite_Cat->isHidden());
        // Hidden files are listed too, so any leftover from the refused writes would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.twk"});
    }

    errors.clear();
    // Without a limit the save goes through: the file changes, Save turns off and the category
    // panel hides.
    form->Save1->trigger();
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(ReadAll(form->Project_File), before);
    EXPECT_FALSE(form->Save1->isEnabled());
    EXPECT_TRUE(form->Excite_Lang->isHidden());
}

}  // namespace
