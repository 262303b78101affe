#pragma once

// The fixture of every test that drives the main window: a fresh window for
// each test, built as start-up builds it (with its Country ID window and About
// box, hidden), centred and shown. Nothing of the desktop shows meanwhile: the
// error box and the outside links are recorded, and the file dialogs are
// answered from the test's own list. A test ends with a failure when an error
// box showed that it did not take, or a file dialog came that it did not
// answer. At its end these stand-ins, and a clock the test set, are put back.

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/EventLoopWait.h"
#include "common/QtPrinters.h"
#include "forms/Desktop.h"
#include "forms/Unit1.h"
#include "platform/TickCount.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Shell.h"

// An outside link handed to the desktop.
struct ShellCall
{
    QWidget *Parent;
    QString Address;
};

// The text a profile control holds: an edit's, a memo's (lines parted by CR
// LF) or a combo box's.
inline QString TextOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<TMemo *>(control))
        return memo->Text();
    if (auto *box = qobject_cast<TComboBox *>(control))
        return box->Text();
    ADD_FAILURE() << (control ? S(control->objectName()) : "nothing") << " is no text control";
    return {};
}

// Sets the text from code, as the program does.
inline void SetTextOf(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *memo = qobject_cast<TMemo *>(control))
        memo->SetText(text);
    else if (auto *box = qobject_cast<TComboBox *>(control))
        box->SetText(text);
    else
        ADD_FAILURE() << (control ? S(control->objectName()) : "nothing") << " is no text control";
}

// How many pixels of the picture have the palette's highlight colour: where
// a control is drawn marked.
inline int HighlightedPixels(const QImage &picture, const QPalette &palette)
{
    const QRgb highlight = palette.color(QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == highlight;
    return count;
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetErrorBoxHandler([this](const QString &text) { errors << text; });
        SetShellHandler([this](QWidget *parent, const QString &address) { opened.push_back({parent, address}); });
        SetFileDialogHandler([this](const FileDialogRequest &request) { return AnswerFileDialog(request); });
        NewWindow();
        if (showWindow)
            ShowWindow();
    }

    void TearDown() override
    {
        form.reset();
        EXPECT_EQ(errors, QStringList()) << "error boxes the test did not expect";
        SetErrorBoxHandler({});
        SetShellHandler({});
        SetFileDialogHandler({});
        SetTickCountSource({});
    }

    // A fresh window in place of the one there is, not yet shown.
    void NewWindow()
    {
        form.reset();
        form = std::make_unique<TForm1>();
        form2 = form->Form2.get();
        form3 = form->Form3.get();
    }

    // Centres the window and shows it, as start-up does, and waits until it
    // is on screen.
    void ShowWindow()
    {
        CentreOnDesktop(form.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), SafetyNetMs));
    }

    // The error boxes shown so far, which the test then expects; none are left.
    QStringList TakeErrors() { return std::exchange(errors, {}); }

    // The next file dialog's answer: a path, or a cancel.
    void Answer(const QString &path) { answers.emplace_back(path); }
    void Cancel() { answers.emplace_back(std::nullopt); }

    // The main window's control of that name.
    QWidget *Control(const char *name) const { return form->findChild<QWidget *>(QLatin1String(name)); }

    // Picks item `index` from the box's open list with the mouse, as the user
    // does.
    void Choose(TComboBox *box, int index)
    {
        box->showPopup();
        QAbstractItemView *list = box->view();
        const QModelIndex item = list->model()->index(index, 0);
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        ASSERT_EQ(box->ItemIndex(), index);
    }

    // The profile's twelve one-line edits.
    std::vector<QLineEdit *> ProfileEdits() const
    {
        return {form->Company, form->Email, form->First_Name, form->Last_Name, form->Street, form->City,
                form->State,   form->Zip,   form->Phone,      form->Fax,       form->Title,  form->URL};
    }

    // Set before SetUp by a fixture whose tests work on the window unshown.
    bool showWindow = true;

    // Runs as each file dialog is asked for, before it is answered: what a
    // real dialog does to the desktop meanwhile.
    std::function<void()> whileDialogShows;

    std::unique_ptr<TForm1> form;
    TForm2 *form2 = nullptr;                     // the main window's own Country ID window
    TForm3 *form3 = nullptr;                     // and About box
    QStringList errors;                          // each error box's text
    std::vector<ShellCall> opened;               // the outside links handed to the desktop
    std::vector<FileDialogRequest> asked;        // every file dialog, answered or not
    std::deque<std::optional<QString>> answers;  // what the next dialogs answer

private:
    std::optional<QString> AnswerFileDialog(const FileDialogRequest &request)
    {
        asked.push_back(request);
        if (whileDialogShows)
            whileDialogShows();
        if (answers.empty()) {
            ADD_FAILURE() << "a file dialog was shown that the test did not expect";
            return std::nullopt;
        }
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
