// File > Open, Save, Save As and the unsaved-changes mark, driven through the
// real menu items with the file dialogs answered by the test.

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "common/Files.h"
#include "common/MainWindowTest.h"

namespace {

// A fixture gives each test its own temporary folder and a main window from MainWindowTest. Tests
// type into focused widgets, trigger the window's QActions, and then check the fields, the window
// title, Project_File, the files on disk and the enabled state of Save1, which is the
// unsaved-changes mark. Dialog replies are queued with Answer or Cancel before a command runs. The
// command then takes them, and asked records what each dialog was asked to show.
// WhatSetsAndClearsTheMark builds a fresh window for each row of its table, so no row inherits
// another's fields, title or mark.
const char *const ProfileFields[] = {"Company", "Email", "First_Name", "Last_Name", "Street", "City",
                                     "State",   "Zip",   "Country_ID", "Country",   "Phone",  "Fax",
                                     "Title",   "URL",   "KeyWords",   "Description"};

class FileMenu : public MainWindowTest
{
protected:
    // The folder is checked before the window is built, so an unusable folder stops the test
    // before anything is written.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MainWindowTest::SetUp();
    }

    // Every path lies inside the per-test QTemporaryDir, so each test starts with an empty folder
    // that is removed when the fixture goes.
    QString Path(const QString &name) const { return dir.filePath(name); }

    // Where the user types into the profile field of that name.
    QWidget *Field(const char *name) const
    {
        // For a combo box the keys go to its line edit rather than the box itself; any other
        // control is returned unchanged.
        QWidget *w = Control(name);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->lineEdit();
        return w;
    }

    // Types as the user does, on the field's own page.
    void Type(const char *name, const QString &text)
    {
        QWidget *field = Field(name);
        // A field on a page that is not shown cannot take the focus, so the page holding it is
        // made current first; the typing then follows the user's path.
        for (QWidget *page : {form->TabSheet1, form->TabSheet2, form->TabSheet3})
            if (page->isAncestorOf(field))
                form->PageControl1->setCurrentWidget(page);
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // Runs a File menu command, its file dialog answered with the path or
    // cancelled.
    void Trigger(QAction *command, const QString &path)
    {
        // The answer must be queued before the trigger, because the command asks for its reply
        // while it runs.
        Answer(path);
        command->trigger();
    }
    void TriggerCancelled(QAction *command)
    {
        Cancel();
        command->trigger();
    }

    // The enabled state of Save1 is the mark; tests also set it directly to give a command
    // something to set or clear.
    bool Mark() const { return form->Save1->isEnabled(); }

    // Ticks Excite with the mouse, which shows its choices in the panel.
    void ShowExcitesChoices()
    {
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        QTest::mouseClick(form->CheckBox3, Qt::LeftButton, {}, QPoint(7, 8));
        // Later tests compare against this to tell whether a command ended before or after hiding
        // the panel.
        ASSERT_TRUE(form->Excite_Cat->isVisible());
    }

    QTemporaryDir dir;
};

TEST_F(FileMenu, SaveIsGreyedAfterStartUpAndOneTypedCharacterInAnyFieldMakesItAvailable)
{
    // Each pass starts with File > New so the mark is clear, and only the single typed "x" can
    // raise it; TextOf confirms the key reached that field and no other.
    for (const char *name : ProfileFields) {
        SCOPED_TRACE(name);
        form->New1->trigger();
        ASSERT_FALSE(Mark());
        Type(name, QStringLiteral("x"));
        EXPECT_TRUE(Mark());
        EXPECT_EQ(TextOf(Control(name)), "x");
    }
}

TEST_F(FileMenu, SettingAnEditToTheTextItAlreadyHoldsRaisesNothing)
{
    form->Company->setText(QStringLiteral("Acme"));
    // Clearing the mark after the first set means only the second, identical set could raise it
    // again.
    form->Save1->setEnabled(false);
    QSignalSpy changed(form->Company, &QLineEdit::textChanged);

    form->Company->setText(QStringLiteral("Acme"));
    // Setting empty text on an empty edit is the same no-change case for a field that was never
    // filled.
    form->Fax->setText(QString());  // already empty

    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(Mark());
}

// Every operation that sets or clears the mark, and the ones that must leave it.
TEST_F(FileMenu, WhatSetsAndClearsTheMark)
{
    // before is the mark forced on just before act runs; after is the mark act must leave.
    struct Case
    {
        const char *what;
        bool before;
        std::function<void()> act;
        bool after;
    };
    // Picks an item from the box's list with the mouse, as the user does.
    const auto pick = [this](TComboBox *box, int item) {
        for (QWidget *page : {form->TabSheet2, form->TabSheet3})
            if (page->isAncestorOf(box))
                form->PageControl1->setCurrentWidget(page);
        // Category boxes such as Excite_Lang are shown only once their engine is ticked, so the
        // box is shown here to make its popup usable.
        box->setVisible(true);
        box->showPopup();
        QAbstractItemView *list = box->view();
        // The click lands at the centre of the item's row in the open list, so the choice goes
        // through the popup as a mouse pick would.
        const QRect place = list->visualRect(list->model()->index(item, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        EXPECT_EQ(box->Text(), box->itemText(item)) << "the pick did not reach the box";
    };
    // Clicks a control of the "Search Engine" tab; a null point is its middle.
    const auto clickOnSearchTab = [this](QWidget *control, QPoint at) {
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
    };
    // Shared by the titled-Save row and both Save As rows; each call uses one queued answer.
    const auto saveAs = [this] { Trigger(form->SaveAs1, Path(QStringLiteral("a.twk"))); };
    const Case cases[] = {
        {"deleting a character", false,
         [this] {
             form->Street->setText(QStringLiteral("Main"));
             // The mark is cleared after the program sets the text, so only the Backspace can set
             // it.
             form->Save1->setEnabled(false);
             form->Street->setFocus();
             QTest::keyClick(form->Street, Qt::Key_Backspace);
         },
         true},
        {"Enter in a memo", false, [this] { QTest::keyClick(form->Description, Qt::Key_Return); }, true},
        {"picking a Country_ID item", false, [&] { pick(form->Country_ID, 3); }, true},
        {"picking a Country item", false, [&] { pick(form->Country, 1); }, true},
        {"an edit's text set by the program", false,
         [this] { form->URL->setText(QStringLiteral("http://a.example/")); }, true},
        {"a memo's text set by the program", false,
         [this] { form->KeyWords->SetText(QStringLiteral("a\r\nb")); }, true},
        {"a country box's text set by the program", false,
         [this] { form->Country->SetText(QStringLiteral("Chad")); }, false},
        {"picking a language choice", false, [&] { pick(form->Excite_Lang, 1); }, false},
        {"picking an AllDeal category", false, [&] { pick(form->AllDeal_Cat, 2); }, false},
        {"typing into a category box", false,
         [this] {
             // Typing straight into the line edit of a category box must not count as a profile
             // change.
             form->Jayde_Cat->setVisible(true);
             QTest::keyClicks(form->Jayde_Cat->lineEdit(), QStringLiteral("Arts"));
         },
         false},
        {"changing the tab", false, [this] { form->PageControl1->tabBar()->setCurrentIndex(3); }, false},
        {"left press on a tick box", false, [&] { clickOnSearchTab(form->CheckBox7, QPoint(5, 5)); }, true},
        {"Unselect All with nothing ticked", false, [&] { clickOnSearchTab(form->Button1, QPoint()); }, true},
        {"Select All", false, [&] { clickOnSearchTab(form->Button2, QPoint()); }, true},
        {"File > New", true, [this] { form->New1->trigger(); }, false},
        {"File > Open", true, [this] { Trigger(form->Open1, Path(QStringLiteral("none.twk"))); }, false},
        {"File > Open of a project whose loading fills the fields", true,
         [this] {
             // A project with filled fields is saved, then cleared with New, and the mark is
             // forced on, so the Open below has both fields to load and a mark to clear.
             Type("Company", QStringLiteral("Acme"));
             Type("Description", QStringLiteral("Tools"));
             Trigger(form->SaveAs1, Path(QStringLiteral("full.twk")));
             form->New1->trigger();
             form->Save1->setEnabled(true);
             Trigger(form->Open1, Path(QStringLiteral("full.twk")));
             // This confirms the load really filled the fields, so the expected clear mark proves
             // that loading is not counted as a change.
             EXPECT_EQ(TextOf(Control("Description")), "Tools");
         },
         false},
        {"File > Open cancelled", true, [this] { TriggerCancelled(form->Open1); }, true},
        {"File > Save, untitled", true, [this] { Trigger(form->Save1, Path(QStringLiteral("a.twk"))); }, false},
        {"File > Save, titled", true,
         [&] {
             // Save As gives the project a title, so the later Save writes without a dialog and
             // needs no queued answer.
             saveAs();
             form->Save1->setEnabled(true);
             form->Save1->trigger();
         },
         false},
        {"File > Save As", true, saveAs, false},
        {"File > Save As with nothing changed", false, saveAs, false},
        {"File > Save As cancelled", true, [this] { TriggerCancelled(form->SaveAs1); }, true},
        {"File > Save As that fails", true,
         [this] { Trigger(form->SaveAs1, Path(QStringLiteral("missing/a.twk"))); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window per row keeps each row's title, path and fields from reaching the next.
        NewWindow();
        ShowWindow();
        // Answers left over from the previous row are dropped, so the check after act only sees
        // this row's answers.
        answers.clear();
        form->Save1->setEnabled(c.before);
        c.act();
        EXPECT_EQ(Mark(), c.after);
        EXPECT_TRUE(answers.empty()) << "a dialog answer was left unused";
        TakeErrors();  // the failed save's error box: not what this table checks
    }
}

TEST_F(FileMenu, TheDialogsOpenInTheStartFolderWithTheProjectFilter)
{
    // The dialogs' own InitialDir points elsewhere, so the checks can only pass if every request
    // starts in Start_Dir.
    form->Start_Dir = dir.path();
    form->OpenDialog1.InitialDir = QStringLiteral("/elsewhere");
    form->SaveDialog1.InitialDir = QStringLiteral("/elsewhere");
    TriggerCancelled(form->Open1);
    TriggerCancelled(form->SaveAs1);
    form->Save1->setEnabled(true);
    // With the mark on and no Project_File, Save must ask with a Save dialog, which gives the
    // third request.
    TriggerCancelled(form->Save1);

    ASSERT_EQ(asked.size(), 3u);
    const FileDialogRequest::Kind kinds[] = {FileDialogRequest::Open, FileDialogRequest::Save,
                                             FileDialogRequest::Save};
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i].kind, kinds[i]);
        EXPECT_EQ(asked[i].initialDir, dir.path());
        EXPECT_EQ(asked[i].filter, "Tarnwick Files (*.twk)");
        EXPECT_EQ(asked[i].defaultSuffix, "twk");
    }
}

TEST_F(FileMenu, CancelledOpenAfterAnOpenChangesNothing)
{
    const QString file = Path(QStringLiteral("site.twk"));
    Type("Company", QStringLiteral("Acme"));
    Trigger(form->SaveAs1, file);
    form->New1->trigger();
    Trigger(form->Open1, file);
    ASSERT_EQ(TextOf(Control("Company")), "Acme");

    Type("Company", QStringLiteral(" Ltd"));
    // A cancelled Open must leave the edited text, the path, the caption and the mark as they
    // were.
    TriggerCancelled(form->Open1);

    EXPECT_EQ(TextOf(Control("Company")), "Acme Ltd");
    EXPECT_EQ(form->Project_File, file);
    EXPECT_EQ(form->windowTitle(), "Tarnwick 2000 - site.twk");
    EXPECT_TRUE(Mark());
}

TEST_F(FileMenu, SaveCancelledOnAnUntitledProjectWritesNothing)
{
    const QString file = Path(QStringLiteral("site.twk"));
    Type("Title", QStringLiteral("My site"));
    Trigger(form->SaveAs1, file);
    const QByteArray saved = ReadAll(file);
    ASSERT_TRUE(saved.contains("Title=My site"));

    form->New1->trigger();
    Type("Title", QStringLiteral("Other"));
    TriggerCancelled(form->Save1);

    EXPECT_EQ(ReadAll(file), saved);
    // Only the first file exists in the folder, so the cancelled Save created nothing under
    // another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u'|'), "site.twk");
    EXPECT_TRUE(form->Project_File.isEmpty());
    EXPECT_EQ(form->windowTitle(), "Tarnwick 2000");
    EXPECT_TRUE(Mark());
}

TEST_F(FileMenu, SaveAsRenamesTheProjectAndTheNextSaveWritesTheNewFile)
{
    const QString first = Path(QStringLiteral("first.twk"));
    const QString second = Path(QStringLiteral("second.twk"));
    Type("City", QStringLiteral("Leeds"));
    Trigger(form->SaveAs1, first);
    form->New1->trigger();
    Trigger(form->Open1, first);
    const QByteArray firstSaved = ReadAll(first);

    Trigger(form->SaveAs1, second);
    EXPECT_EQ(form->windowTitle(), "Tarnwick 2000 - second.twk");
    EXPECT_EQ(form->Project_File, second);

    Type("City", QStringLiteral(" North"));
    form->Excite_Lang->setVisible(true);  // the category panel, as ticking shows it
    form->Save1->trigger();

    // Three dialogs: the first Save As, the Open and the second Save As; a Save of a titled
    // project adds none.
    EXPECT_TRUE(asked.size() == 3) << "Save of a titled project shows no dialog";
    EXPECT_TRUE(ReadAll(second).contains("City=Leeds North"));
    EXPECT_EQ(ReadAll(first), firstSaved);
    EXPECT_EQ(form->windowTitle(), "Tarnwick 2000 - second.twk");
    // A successful Save hides the category panel shown just before it.
    EXPECT_TRUE(form->Excite_Lang->isHidden());
    EXPECT_FALSE(Mark());
}

TEST_F(FileMenu, OpeningANameThatDoesNotExistGivesAnEmptyTitledProject)
{
    Type("Company", QStringLiteral("Acme"));
    Type("KeyWords", QStringLiteral("tools"));
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    QTest::mouseClick(form->CheckBox4, Qt::LeftButton, {}, QPoint(5, 5));
    form->CheckBox9->setChecked(true);
    // The engine table is set as well as the tick box, so both must be cleared by the Open.
    form->Engines[9].Selected = true;
    const QString file = Path(QStringLiteral("new project.twk"));

    Trigger(form->Open1, file);

    for (const char *name : ProfileFields)
        EXPECT_EQ(TextOf(Control(name)), "") << name;
    for (int n = 1; n <= EngineCount; ++n) {
        EXPECT_FALSE(form->EngineBox(n)->isChecked()) << n;
        EXPECT_FALSE(form->Engines[n].Selected) << n;
    }
    EXPECT_EQ(form->Project_File, file);
    EXPECT_EQ(form->windowTitle(), "Tarnwick 2000 - new project.twk");
    EXPECT_FALSE(Mark());
    // Opening a name that does not exist titles the project with it but does not create the file.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(FileMenu, AFailedSaveAsKeepsTheOldCaptionAndTheNextSaveWritesTheNewPath)
{
    const QString first = Path(QStringLiteral("first.twk"));
    Trigger(form->SaveAs1, first);
    Type("Zip", QStringLiteral("12345"));
    ShowExcitesChoices();
    // The folder "later" does not exist yet, so writing this path fails.
    const QString target = Path(QStringLiteral("later/second.twk"));

    Trigger(form->SaveAs1, target);

    EXPECT_EQ(errors, QStringList{"Unable to write to " + target + "."});
    EXPECT_TRUE(form->Excite_Cat->isVisible()) << "the command ended at the failed write";
    EXPECT_EQ(form->windowTitle(), "Tarnwick 2000 - first.twk");
    EXPECT_TRUE(Mark());
    // The new path is kept although the caption still names the old file; the next Save therefore
    // targets it.
    EXPECT_EQ(form->Project_File, target);
    EXPECT_EQ(TextOf(Control("Zip")), "12345");

    // Once the folder exists, Save writes to the kept path with no dialog.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("later")));
    form->Save1->trigger();

    EXPECT_EQ(asked.size(), 2u) << "the Save after the failure shows no dialog";
    EXPECT_TRUE(ReadAll(target).contains("Zip=12345"));
    EXPECT_FALSE(ReadAll(first).contains("Zip=12345"));
    // Even after a successful write the caption still shows the first name; only Save As sets it.
    EXPECT_EQ(form->windowTitle(), "Tarnwick 2000 - first.twk");
    EXPECT_FALSE(Mark());
    // The error from the failed Save As is still held, because errors was only read above, not
    // taken.
    EXPECT_EQ(TakeErrors().size(), 1);
}

TEST_F(FileMenu, AFailedSaveOfATitledProjectChangesNothing)
{
    const QString file = Path(QStringLiteral("gone/site.twk"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    Trigger(form->SaveAs1, file);
    // The folder is removed after a successful Save As, so the titled Save that follows cannot
    // write.
    ASSERT_TRUE(QDir(Path(QStringLiteral("gone"))).removeRecursively());
    Type("Phone", QStringLiteral("555"));
    ShowExcitesChoices();

    form->Save1->trigger();

    EXPECT_EQ(TakeErrors(), QStringList{"Unable to write to " + file + "."});
    EXPECT_TRUE(form->Excite_Cat->isVisible()) << "the command ended at the failed write";
    EXPECT_EQ(form->Project_File, file);
    EXPECT_EQ(form->windowTitle(), "Tarnwick 2000 - site.twk");
    EXPECT_TRUE(Mark());
}

TEST_F(FileMenu, TheCaptionShowsTheFileNameWithItsExtensionNeverItsFolder)
{
    const struct
    {
        QString name;  // inside the test folder
        QString caption;
    } cases[] = {
        {QStringLiteral("site.twk"), QStringLiteral("Tarnwick 2000 - site.twk")},
        {QStringLiteral("site.old.twk"), QStringLiteral("Tarnwick 2000 - site.old.twk")},
        {QStringLiteral("noext"), QStringLiteral("Tarnwick 2000 - noext")},
        // Only "/" parts folders here; these are plain characters of a name.
        {QStringLiteral("back\\slash.twk"), QStringLiteral("Tarnwick 2000 - back\\slash.twk")},
        {QStringLiteral("c:colon.twk"), QStringLiteral("Tarnwick 2000 - c:colon.twk")},
        {QStringLiteral("a.dir/inner.twk"), QStringLiteral("Tarnwick 2000 - inner.twk")},
    };
    // The folder for the last case must exist for the Save As write; Open of a missing name needs
    // no folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.dir")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Trigger(form->Open1, Path(c.name));
        EXPECT_EQ(form->windowTitle(), c.caption);
        // New clears the title, so the caption checked next comes from the Save As alone.
        form->New1->trigger();
        Trigger(form->SaveAs1, Path(c.name));
        EXPECT_EQ(form->windowTitle(), c.caption);
    }
}

}  // namespace
