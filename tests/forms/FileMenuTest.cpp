// File > Open, Save, Save As and the unsaved-changes mark, driven through the
// real menu items with the file dialogs answered by the test.

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Unit1.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/FileDialogs.h"

namespace {

const char *const ProfileFields[] = {"Company", "Email", "First_Name", "Last_Name", "Street", "City",
                                     "State",   "Zip",   "Country_ID", "Country",   "Phone",  "Fax",
                                     "Title",   "URL",   "KeyWords",   "Description"};

// Texts compared as std::string read well when a check fails.
std::string S(const QString &text)
{
    return text.toStdString();
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileMenu : public ::testing::Test
{
public:  // the table of cases below reaches in from outside
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetFileDialogHandler([this](const FileDialogRequest &request) -> std::optional<QString> {
            asked.push_back(request);
            if (answers.empty()) {
                ADD_FAILURE() << "a file dialog was shown that the test did not expect";
                return std::nullopt;
            }
            // A cancel is an empty answer.
            const QString answer = answers.front().value_or(QString());
            const bool cancelled = !answers.front();
            answers.pop_front();
            if (cancelled)
                return std::nullopt;
            return answer;
        });
        SetErrorBoxHandler([this](const QString &text) { errors.push_back(text.toStdString()); });
        form = std::make_unique<TForm1>();
        form->show();
    }

    void TearDown() override
    {
        form.reset();
        SetFileDialogHandler({});
        SetErrorBoxHandler({});
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    // The next dialog's answer: a path, or a cancel.
    void Answer(const QString &path) { answers.emplace_back(path); }
    void Cancel() { answers.emplace_back(std::nullopt); }

    QWidget *Field(const char *name) const
    {
        QWidget *w = form->findChild<QWidget *>(QLatin1String(name));
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->lineEdit();
        return w;
    }

    // Types as the user does, on the field's own page.
    void Type(const char *name, const QString &text)
    {
        QWidget *field = Field(name);
        for (QWidget *page : {form->TabSheet1, form->TabSheet2, form->TabSheet3})
            if (page->isAncestorOf(field))
                form->PageControl1->setCurrentWidget(page);
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    QString TextOf(const char *name) const
    {
        QWidget *w = form->findChild<QWidget *>(QLatin1String(name));
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            return edit->text();
        if (auto *combo = qobject_cast<TComboBox *>(w))
            return combo->Text();
        if (auto *memo = qobject_cast<TMemo *>(w))
            return memo->Text();
        ADD_FAILURE() << name << " is no profile field";
        return {};
    }

    bool Mark() const { return form->Save1->isEnabled(); }

    // Ticks Excite with the mouse, which shows its choices in the panel.
    void ShowExcitesChoices()
    {
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        QTest::mouseClick(form->CheckBox3, Qt::LeftButton, {}, QPoint(7, 8));
        ASSERT_TRUE(form->Excite_Cat->isVisible());
    }

    QTemporaryDir dir;
    std::deque<std::optional<QString>> answers;
    std::vector<FileDialogRequest> asked;
    std::vector<std::string> errors;
    std::unique_ptr<TForm1> form;
};

TEST_F(FileMenu, SaveIsGreyedAfterStartUpAndOneTypedCharacterInAnyFieldMakesItAvailable)
{
    for (const char *name : ProfileFields) {
        SCOPED_TRACE(name);
        form->New1->trigger();
        ASSERT_FALSE(Mark());
        Type(name, QStringLiteral("x"));
        EXPECT_TRUE(Mark());
        EXPECT_EQ(S(TextOf(name)), "x");
    }
}

TEST_F(FileMenu, SettingAnEditToTheTextItAlreadyHoldsRaisesNothing)
{
    form->Company->setText(QStringLiteral("Acme"));
    form->Save1->setEnabled(false);
    QSignalSpy changed(form->Company, &QLineEdit::textChanged);

    form->Company->setText(QStringLiteral("Acme"));
    form->Fax->setText(QString());  // already empty

    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(Mark());
}

// Every operation that sets or clears the mark, and the ones that must leave it.
TEST_F(FileMenu, WhatSetsAndClearsTheMark)
{
    struct Case
    {
        const char *what;
        bool before;
        std::function<void(FileMenu &)> act;
        bool after;
    };
    // Picks an item from the box's list with the mouse, as the user does.
    const auto pick = [](FileMenu &t, TComboBox *box, int item) {
        for (QWidget *page : {t.form->TabSheet2, t.form->TabSheet3})
            if (page->isAncestorOf(box))
                t.form->PageControl1->setCurrentWidget(page);
        box->setVisible(true);
        box->showPopup();
        QAbstractItemView *list = box->view();
        const QRect place = list->visualRect(list->model()->index(item, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        EXPECT_EQ(S(box->Text()), S(box->itemText(item))) << "the pick did not reach the box";
    };
    const Case cases[] = {
        {"deleting a character", false,
         [](FileMenu &t) {
             t.form->Street->setText(QStringLiteral("Main"));
             t.form->Save1->setEnabled(false);
             t.form->Street->setFocus();
             QTest::keyClick(t.form->Street, Qt::Key_Backspace);
         },
         true},
        {"Enter in a memo", false, [](FileMenu &t) { QTest::keyClick(t.form->Description, Qt::Key_Return); }, true},
        {"picking a Country_ID item", false, [&](FileMenu &t) { pick(t, t.form->Country_ID, 3); }, true},
        {"picking a Country item", false, [&](FileMenu &t) { pick(t, t.form->Country, 1); }, true},
        {"an edit's text set by the program", false,
         [](FileMenu &t) { t.form->URL->setText(QStringLiteral("http://a.example/")); }, true},
        {"a memo's text set by the program", false,
         [](FileMenu &t) { t.form->KeyWords->SetText(QStringLiteral("a\r\nb")); }, true},
        {"a country box's text set by the program", false,
         [](FileMenu &t) { t.form->Country->SetText(QStringLiteral("Chad")); }, false},
        {"picking a language choice", false, [&](FileMenu &t) { pick(t, t.form->Excite_Lang, 1); }, false},
        {"picking an AllDeal category", false, [&](FileMenu &t) { pick(t, t.form->AllDeal_Cat, 2); }, false},
        {"typing into a category box", false,
         [](FileMenu &t) {
             t.form->Jayde_Cat->setVisible(true);
             QTest::keyClicks(t.form->Jayde_Cat->lineEdit(), QStringLiteral("Arts"));
         },
         false},
        {"changing the tab", false,
         [](FileMenu &t) { t.form->PageControl1->tabBar()->setCurrentIndex(3); }, false},
        {"left press on a tick box", false,
         [](FileMenu &t) {
             t.form->PageControl1->setCurrentWidget(t.form->TabSheet3);
             QTest::mouseClick(t.form->CheckBox7, Qt::LeftButton, {}, QPoint(5, 5));
         },
         true},
        {"Unselect All with nothing ticked", false,
         [](FileMenu &t) {
             t.form->PageControl1->setCurrentWidget(t.form->TabSheet3);
             QTest::mouseClick(t.form->Button1, Qt::LeftButton);
         },
         true},
        {"Select All", false,
         [](FileMenu &t) {
             t.form->PageControl1->setCurrentWidget(t.form->TabSheet3);
             QTest::mouseClick(t.form->Button2, Qt::LeftButton);
         },
         true},
        {"File > New", true, [](FileMenu &t) { t.form->New1->trigger(); }, false},
        {"File > Open", true,
         [](FileMenu &t) {
             t.Answer(t.Path(QStringLiteral("none.twk")));
             t.form->Open1->trigger();
         },
         false},
        {"File > Open of a project whose loading fills the fields", true,
         [](FileMenu &t) {
             t.Type("Company", QStringLiteral("Acme"));
             t.Type("Description", QStringLiteral("Tools"));
             t.Answer(t.Path(QStringLiteral("full.twk")));
             t.form->SaveAs1->trigger();
             t.form->New1->trigger();
             t.form->Save1->setEnabled(true);
             t.Answer(t.Path(QStringLiteral("full.twk")));
             t.form->Open1->trigger();
             EXPECT_EQ(S(t.TextOf("Description")), "Tools");
         },
         false},
        {"File > Open cancelled", true,
         [](FileMenu &t) {
             t.Cancel();
             t.form->Open1->trigger();
         },
         true},
        {"File > Save, untitled", true,
         [](FileMenu &t) {
             t.Answer(t.Path(QStringLiteral("a.twk")));
             t.form->Save1->trigger();
         },
         false},
        {"File > Save, titled", true,
         [](FileMenu &t) {
             t.Answer(t.Path(QStringLiteral("a.twk")));
             t.form->SaveAs1->trigger();
             t.form->Save1->setEnabled(true);
             t.form->Save1->trigger();
         },
         false},
        {"File > Save As", true,
         [](FileMenu &t) {
             t.Answer(t.Path(QStringLiteral("a.twk")));
             t.form->SaveAs1->trigger();
         },
         false},
        {"File > Save As with nothing changed", false,
         [](FileMenu &t) {
             t.Answer(t.Path(QStringLiteral("a.twk")));
             t.form->SaveAs1->trigger();
         },
         false},
        {"File > Save As cancelled", true,
         [](FileMenu &t) {
             t.Cancel();
             t.form->SaveAs1->trigger();
         },
         true},
        {"File > Save As that fails", true,
         [](FileMenu &t) {
             t.Answer(t.Path(QStringLiteral("missing/a.twk")));
             t.form->SaveAs1->trigger();
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form = std::make_unique<TForm1>();
        form->show();
        answers.clear();
        errors.clear();
        form->Save1->setEnabled(c.before);
        c.act(*this);
        EXPECT_EQ(Mark(), c.after);
        EXPECT_TRUE(answers.empty()) << "a dialog answer was left unused";
    }
}

TEST_F(FileMenu, TheDialogsOpenInTheStartFolderWithTheProjectFilter)
{
    form->Start_Dir = dir.path();
    form->OpenDialog1.InitialDir = QStringLiteral("/elsewhere");
    form->SaveDialog1.InitialDir = QStringLiteral("/elsewhere");
    Cancel();
    form->Open1->trigger();
    Cancel();
    form->SaveAs1->trigger();
    form->Save1->setEnabled(true);
    Cancel();
    form->Save1->trigger();

    ASSERT_EQ(asked.size(), 3u);
    const FileDialogRequest::Kind kinds[] = {FileDialogRequest::Open, FileDialogRequest::Save,
                                             FileDialogRequest::Save};
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i].kind, kinds[i]);
        EXPECT_EQ(S(asked[i].initialDir), S(dir.path()));
        EXPECT_EQ(S(asked[i].filter), "Tarnwick Files (*.twk)");
        EXPECT_EQ(S(asked[i].defaultSuffix), "twk");
    }
}

TEST_F(FileMenu, CancelledOpenAfterAnOpenChangesNothing)
{
    const QString file = Path(QStringLiteral("site.twk"));
    Type("Company", QStringLiteral("Acme"));
    Answer(file);
    form->SaveAs1->trigger();
    form->New1->trigger();
    Answer(file);
    form->Open1->trigger();
    ASSERT_EQ(S(TextOf("Company")), "Acme");

    Type("Company", QStringLiteral(" Ltd"));
    Cancel();
    form->Open1->trigger();

    EXPECT_EQ(S(TextOf("Company")), "Acme Ltd");
    EXPECT_EQ(S(form->Project_File), S(file));
    EXPECT_EQ(S(form->windowTitle()), "Tarnwick 2000 - site.twk");
    EXPECT_TRUE(Mark());
}

TEST_F(FileMenu, SaveCancelledOnAnUntitledProjectWritesNothing)
{
    const QString file = Path(QStringLiteral("site.twk"));
    Type("Title", QStringLiteral("My site"));
    Answer(file);
    form->SaveAs1->trigger();
    const QByteArray saved = ReadAll(file);
    ASSERT_TRUE(saved.contains("Title=My site"));

    form->New1->trigger();
    Type("Title", QStringLiteral("Other"));
    Cancel();
    form->Save1->trigger();

    EXPECT_EQ(ReadAll(file), saved);
    EXPECT_EQ(S(QDir(dir.path()).entryList(QDir::Files).join(u'|')), "site.twk");
    EXPECT_TRUE(form->Project_File.isEmpty());
    EXPECT_EQ(S(form->windowTitle()), "Tarnwick 2000");
    EXPECT_TRUE(Mark());
}

TEST_F(FileMenu, SaveAsRenamesTheProjectAndTheNextSaveWritesTheNewFile)
{
    const QString first = Path(QStringLiteral("first.twk"));
    const QString second = Path(QStringLiteral("second.twk"));
    Type("City", QStringLiteral("Leeds"));
    Answer(first);
    form->SaveAs1->trigger();
    form->New1->trigger();
    Answer(first);
    form->Open1->trigger();
    const QByteArray firstSaved = ReadAll(first);

    Answer(second);
    form->SaveAs1->trigger();
    EXPECT_EQ(S(form->windowTitle()), "Tarnwick 2000 - second.twk");
    EXPECT_EQ(S(form->Project_File), S(second));

    Type("City", QStringLiteral(" North"));
    form->Excite_Lang->setVisible(true);  // the category panel, as ticking shows it
    form->Save1->trigger();

    EXPECT_TRUE(asked.size() == 3) << "Save of a titled project shows no dialog";
    EXPECT_TRUE(ReadAll(second).contains("City=Leeds North"));
    EXPECT_EQ(ReadAll(first), firstSaved);
    EXPECT_EQ(S(form->windowTitle()), "Tarnwick 2000 - second.twk");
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
    form->Engines[9].Selected = true;
    const QString file = Path(QStringLiteral("new project.twk"));

    Answer(file);
    form->Open1->trigger();

    for (const char *name : ProfileFields)
        EXPECT_EQ(S(TextOf(name)), "") << name;
    for (int n = 1; n <= EngineCount; ++n) {
        EXPECT_FALSE(form->EngineBox(n)->isChecked()) << n;
        EXPECT_FALSE(form->Engines[n].Selected) << n;
    }
    EXPECT_EQ(S(form->Project_File), S(file));
    EXPECT_EQ(S(form->windowTitle()), "Tarnwick 2000 - new project.twk");
    EXPECT_FALSE(Mark());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(FileMenu, AFailedSaveAsKeepsTheOldCaptionAndTheNextSaveWritesTheNewPath)
{
    const QString first = Path(QStringLiteral("first.twk"));
    Answer(first);
    form->SaveAs1->trigger();
    Type("Zip", QStringLiteral("12345"));
    ShowExcitesChoices();
    const QString target = Path(QStringLiteral("later/second.twk"));

    Answer(target);
    form->SaveAs1->trigger();

    EXPECT_EQ(errors, std::vector<std::string>{S(QStringLiteral("Unable to write to ") + target + QStringLiteral("."))});
    EXPECT_TRUE(form->Excite_Cat->isVisible()) << "the command ended at the failed write";
    EXPECT_EQ(S(form->windowTitle()), "Tarnwick 2000 - first.twk");
    EXPECT_TRUE(Mark());
    EXPECT_EQ(S(form->Project_File), S(target));
    EXPECT_EQ(S(TextOf("Zip")), "12345");

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("later")));
    form->Save1->trigger();

    EXPECT_EQ(asked.size(), 2u) << "the Save after the failure shows no dialog";
    EXPECT_TRUE(ReadAll(target).contains("Zip=12345"));
    EXPECT_FALSE(ReadAll(first).contains("Zip=12345"));
    EXPECT_EQ(S(form->windowTitle()), "Tarnwick 2000 - first.twk");
    EXPECT_FALSE(Mark());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(FileMenu, AFailedSaveOfATitledProjectChangesNothing)
{
    const QString file = Path(QStringLiteral("gone/site.twk"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    Answer(file);
    form->SaveAs1->trigger();
    ASSERT_TRUE(QDir(Path(QStringLiteral("gone"))).removeRecursively());
    Type("Phone", QStringLiteral("555"));
    ShowExcitesChoices();

    form->Save1->trigger();

    EXPECT_EQ(errors, std::vector<std::string>{S(QStringLiteral("Unable to write to ") + file + QStringLiteral("."))});
    EXPECT_TRUE(form->Excite_Cat->isVisible()) << "the command ended at the failed write";
    EXPECT_EQ(S(form->Project_File), S(file));
    EXPECT_EQ(S(form->windowTitle()), "Tarnwick 2000 - site.twk");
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
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.dir")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Answer(Path(c.name));
        form->Open1->trigger();
        EXPECT_EQ(S(form->windowTitle()), S(c.caption));
        Answer(Path(c.name));
        form->New1->trigger();
        form->SaveAs1->trigger();
        EXPECT_EQ(S(form->windowTitle()), S(c.caption));
    }
}

}  // namespace
