// The real open and save dialogs, answered by typing a name into them.

#include <QApplication>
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

#include "platform/gui/FileDialogs.h"

namespace {

FileDialogRequest Request(FileDialogRequest::Kind kind, const QString &folder)
{
    return {kind, folder, QStringLiteral("Tarnwick Files (*.twk)"), QStringLiteral("twk")};
}

struct Seen
{
    QString folder;
    QStringList filters;
    bool questionAsked = false;
};

// Answers the next dialog as a user would: types the name and confirms it,
// or cancels when the name is empty. A question box that the dialog raises on
// top is noted and answered with Yes.
void AnswerNextDialog(const QString &name, Seen &seen)
{
    QTimer::singleShot(50, [name, &seen] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog showed";
            return;
        }
        seen.folder = dialog->directory().absolutePath();
        seen.filters = dialog->nameFilters();
        if (name.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClicks(edit, name);
        QTimer::singleShot(100, [&seen] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen.questionAsked = true;
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
            }
        });
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QPushButton *confirm = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                             : QDialogButtonBox::Open);
        ASSERT_NE(confirm, nullptr);
        QTest::mouseClick(confirm, Qt::LeftButton);
    });
    // Never leave a test hanging on a dialog that would not close.
    QTimer::singleShot(5000, [] {
        while (QWidget *modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a dialog stayed open: " << modal->metaObject()->className();
            modal->close();
        }
    });
}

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
        Seen seen;
        AnswerNextDialog(c.typed, seen);
        const std::optional<QString> chosen = ChooseFile(Request(c.kind, dir.path()));
        EXPECT_EQ(seen.folder.toStdString(), dir.path().toStdString());
        EXPECT_EQ(seen.filters.join(u'|').toStdString(), "Tarnwick Files (*.twk)");
        EXPECT_FALSE(seen.questionAsked);
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->toStdString(), dir.filePath(*c.chosen).toStdString());
        }
        QTest::qWait(150);  // let the question check run before the next dialog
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
