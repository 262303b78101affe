// The real open and save dialogs, answered by typing a name into them.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/EventLoopWait.h"
#include "platform/gui/FileDialogs.h"

namespace {

FileDialogRequest Request(FileDialogRequest::Kind kind, const QString &folder)
{
    return {kind, folder, QStringLiteral("Tarnwick Files (*.twk)"), QStringLiteral("twk")};
}

// Answers the dialog that shows while it lives as a user would: types the
// name and confirms it, or cancels when the name is empty. A question box that
// the dialog raises on top is noted and answered with Yes. It looks at what
// is on screen at every turn of events, so it waits for the dialog, not for a
// time; a dialog still open at the safety net is closed and fails the test.
class DialogAnswer
{
public:
    explicit DialogAnswer(const QString &name) : name_(name)
    {
        QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
        look_.start(10);
    }
    ~DialogAnswer()
    {
        if (!answered_)
            ADD_FAILURE() << "no file dialog showed";
    }
    DialogAnswer(const DialogAnswer &) = delete;
    DialogAnswer &operator=(const DialogAnswer &) = delete;

    QString folder;
    QStringList filters;
    bool questionAsked = false;

private:
    void Look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (safetyNet_.hasExpired()) {
            ADD_FAILURE() << "a dialog stayed open: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questionAsked = true;
            box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || answered_)
            return;
        answered_ = true;
        folder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        if (name_.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClicks(edit, name_);
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QPushButton *confirm = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                             : QDialogButtonBox::Open);
        ASSERT_NE(confirm, nullptr);
        // Clicked from a turn of events of its own: a question it raises runs
        // a loop of its own, in which this look comes again.
        QTimer::singleShot(0, confirm, [confirm] { QTest::mouseClick(confirm, Qt::LeftButton); });
    }

    const QString name_;
    bool answered_ = false;
    QTimer look_;
    const QDeadlineTimer safetyNet_{SafetyNetMs};
};

TEST(FileDialogs, TheRealDialogsTakeATypedName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("old.twk")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    const struct
    {
        const char *what;
        FileDialogRequest::Kind kind;
        QString typed;
        std::optional<QString> chosen;  // inside the folder; nothing for a cancel
    } cases[] = {
        {"open: a name that does not exist, extension added", FileDialogRequest::Open, QStringLiteral("fresh"),
         QStringLiteral("fresh.twk")},
        {"open: an existing file", FileDialogRequest::Open, QStringLiteral("old.twk"), QStringLiteral("old.twk")},
        {"open: a name with another extension keeps it", FileDialogRequest::Open, QStringLiteral("notes.ini"),
         QStringLiteral("notes.ini")},
        {"save: a new name, extension added", FileDialogRequest::Save, QStringLiteral("site"),
         QStringLiteral("site.twk")},
        {"save: an existing file, no question", FileDialogRequest::Save, QStringLiteral("old"),
         QStringLiteral("old.twk")},
        {"open: cancelled", FileDialogRequest::Open, QString(), std::nullopt},
        {"save: cancelled", FileDialogRequest::Save, QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DialogAnswer seen(c.typed);
        const std::optional<QString> chosen = ChooseFile(Request(c.kind, dir.path()));
        EXPECT_EQ(seen.folder.toStdString(), dir.path().toStdString());
        EXPECT_EQ(seen.filters.join(u'|').toStdString(), "Tarnwick Files (*.twk)");
        EXPECT_FALSE(seen.questionAsked);
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->toStdString(), dir.filePath(*c.chosen).toStdString());
        }
    }
}

TEST(FileDialogs, TheHandlerAnswersInPlaceOfTheWindow)
{
    FileDialogRequest seen;
    SetFileDialogHandler([&seen](const FileDialogRequest &request) -> std::optional<QString> {
        seen = request;
        return request.kind == FileDialogRequest::Save ? std::optional<QString>(QStringLiteral("/x/y.twk"))
                                                       : std::nullopt;
    });
    TFileDialog save(FileDialogRequest::Save, QStringLiteral("Tarnwick Files (*.twk)"), QStringLiteral("twk"));
    save.InitialDir = QStringLiteral("/start");
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName.toStdString(), "/x/y.twk");
    EXPECT_EQ(seen.initialDir.toStdString(), "/start");

    TFileDialog open(FileDialogRequest::Open, QStringLiteral("Tarnwick Files (*.twk)"), QStringLiteral("twk"));
    open.FileName = QStringLiteral("/before.twk");
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName.toStdString(), "/before.twk");  // a cancel keeps the last name
    SetFileDialogHandler({});
}

}  // namespace
