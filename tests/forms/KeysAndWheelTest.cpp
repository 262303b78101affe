// What keys with Alt and the mouse wheel do to the window's controls, and
// where the keys go once a command hides the control that had them: events go
// in as the window system delivers them, through the application object, so
// every filter on the way sees them.

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/MainWindowTest.h"

namespace {

class KeysAndWheel : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), SafetyNetMs));
    }

    // Opens the control's page and gives it the focus.
    void Focus(QWidget *control)
    {
        for (QWidget *page : {form->TabSheet1, form->TabSheet2, form->TabSheet3})
            if (page->isAncestorOf(control))
                form->PageControl1->setCurrentWidget(page);
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(control->hasFocus()) << S(control->objectName());
    }

    // Notches of the wheel turned with the pointer over the middle of the
    // control: the event goes to the control under the pointer, the deepest
    // one, as the window hands it on.
    void Wheel(QWidget *over, int notches)
    {
        const QPoint inWindow = over->mapTo(form.get(), over->rect().center());
        QWidget *target = form->childAt(inWindow);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target == over || over->isAncestorOf(target)) << S(target->objectName());
        for (int i = 0; i < qAbs(notches); ++i) {
            const QPointF at = target->mapFrom(form.get(), inWindow);
            QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QApplication::instance()->notify(target, &wheel);
        }
    }

    // Keys as the window system hands them to the window: to the control that
    // has the window's focus, by way of the shortcuts and the menu bar.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    void Type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(form->windowHandle(), *c);
    }
    // Alt pressed and let go with no other key between.
    void LoneAlt()
    {
        QTest::keyPress(form->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(form->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    }
    // With the keys in the menu bar: Down opens File, Down again walks to the
    // item, Enter chooses it.
    void ChooseFromTheFileMenu(QAction *item)
    {
        Key(Qt::Key_Down);
        for (qsizetype step = 0; form->File1->activeAction() != item && step < form->File1->actions().size(); ++step)
            Key(Qt::Key_Down);
        ASSERT_EQ(form->File1->activeAction(), item) << "the keys do not reach " << S(item->text());
        Key(Qt::Key_Return);
    }

    // A click of the mouse at the middle of the control (or at a point of it).
    void Click(QWidget *control, QPoint at = QPoint())
    {
        QTest::mouseClick(control, Qt::LeftButton, {}, at.isNull() ? control->rect().center() : at);
    }

    QWidget *FocusedControl() const { return form->focusWidget(); }
    std::string FocusName() const
    {
        return FocusedControl() ? S(FocusedControl()->objectName()) : std::string("nothing");
    }

    // How many pixels of a menu's title the menu bar draws in its highlight
    // colour.
    int MenuTitleHighlight(QMenu *menu) const
    {
        QMenuBar *bar = form->menuBar();
        return HighlightedPixels(bar->grab(bar->actionGeometry(menu->menuAction())).toImage(), bar->palette());
    }
    int FileMenuHighlight() const
    {
        return MenuTitleHighlight(form->File1);
    }
};

// The menus have no access letters, so Alt with a letter opens nothing; it
// must not become text either, nor mark the project changed.
TEST_F(KeysAndWheel, AltWithALetterTypesNothing)
{
    const char *controls[] = {"Company", "Email", "KeyWords", "Description", "Country_ID", "Country", "AllDeal_Cat"};
    form->CheckBox21->setChecked(true);
    form->Show_Choices(21);
    for (const char *name : controls) {
        SCOPED_TRACE(name);
        QWidget *control = Control(name);
        ASSERT_NE(control, nullptr);
        Focus(control);
        QTest::keyClicks(control, QStringLiteral("U"));
        ASSERT_EQ(TextOf(control), QStringLiteral("U"));
        form->Save1->setEnabled(false);
        for (Qt::Key key : {Qt::Key_F, Qt::Key_H}) {
            QTest::keyClick(control, key, Qt::AltModifier);
            QTest::keyClick(control, key, Qt::AltModifier | Qt::ShiftModifier);
        }
        EXPECT_EQ(TextOf(control), QStringLiteral("U"));
        EXPECT_FALSE(form->Save1->isEnabled());
        // Plain letters still type.
        QTest::keyClicks(control, QStringLiteral("K"));
        EXPECT_EQ(TextOf(control), QStringLiteral("UK"));
    }
}

// Alt with the arrow keys is no text: Alt+Down still opens a box's list.
TEST_F(KeysAndWheel, AltDownStillOpensTheList)
{
    Focus(form->Country);
    QTest::keyClick(form->Country, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(form->Country->view()->isVisible());
    form->Country->hidePopup();
}

// Scrolling over the window changes no box the user is not working in.
TEST_F(KeysAndWheel, TheWheelChangesABoxOnlyWhileItHasTheFocus)
{
    form->CheckBox21->setChecked(true);
    form->Show_Choices(21);
    Choose(form->AllDeal_Cat, 11);  // "Teen Interests"
    ASSERT_EQ(form->AllDeal_Code, QStringLiteral("38"));

    const struct
    {
        const char *name;
        TComboBox *box;
        QWidget *focused;
    } unfocused[] = {
        {"empty Country", form->Country, form->Company},
        {"AllDeal's code box", form->AllDeal_Cat, form->CheckBox1},
    };
    for (const auto &c : unfocused) {
        SCOPED_TRACE(c.name);
        Focus(c.focused);
        const QString text = c.box->Text();
        const int item = c.box->ItemIndex();
        form->Save1->setEnabled(false);
        Wheel(c.box, 2);
        Wheel(c.box, -1);
        EXPECT_EQ(c.box->Text(), text);
        EXPECT_EQ(c.box->ItemIndex(), item);
        EXPECT_EQ(form->AllDeal_Code, QStringLiteral("38"));
        EXPECT_FALSE(form->Save1->isEnabled());
        EXPECT_TRUE(c.focused->hasFocus()) << "the wheel took the focus";
    }

    // With the focus, the wheel picks the next item as the arrow keys do.
    Focus(form->AllDeal_Cat);
    Wheel(form->AllDeal_Cat, -1);
    EXPECT_EQ(form->AllDeal_Cat->ItemIndex(), 10);
    EXPECT_EQ(form->AllDeal_Cat->Text(), QStringLiteral("Women's Life"));
    EXPECT_EQ(form->AllDeal_Code, QStringLiteral("37"));
}

// ---- A control hidden while it has the keys -------------------------------------

// The user ticks MSN Search, clicks into its category box and types; then a
// File command empties the panel, the box with the keys among it. The keys
// stay where nothing changes a setting, the group box, and Space there ticks
// no engine; Tab goes on to the next control in the keyboard order. Each
// command is chosen from the menu; a real file dialog takes the window's
// activation while it shows, and the window gets it back only once the
// command has run.
TEST_F(KeysAndWheel, SpaceTicksNothingOnceACommandHidesTheFocusedChoiceBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("site.twk"));
    enum class Dialog { None, Answered, TakesActivation };
    const struct
    {
        const char *name;
        QAction *TForm1::*command;
        bool titled;  // saved before, so Save asks nothing
        Dialog dialog;
        bool byKeys;  // chosen with Alt and the arrow keys, else from the menu
        bool msnTicked;
    } cases[] = {
        {"File > New", &TForm1::New1, false, Dialog::None, false, false},
        {"File > Open", &TForm1::Open1, false, Dialog::Answered, false, true},
        {"File > Save, untitled", &TForm1::Save1, false, Dialog::Answered, false, true},
        {"File > Save, titled", &TForm1::Save1, true, Dialog::None, false, true},
        {"File > Save As", &TForm1::SaveAs1, false, Dialog::Answered, false, true},
        {"File > Save As, the dialog active meanwhile", &TForm1::SaveAs1, false, Dialog::TakesActivation, false, true},
        {"File > Open, the dialog active meanwhile", &TForm1::Open1, false, Dialog::TakesActivation, false, true},
        {"File > Save As by the keys", &TForm1::SaveAs1, false, Dialog::Answered, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NewWindow();
        ShowWindow();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), SafetyNetMs));
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        Click(form->CheckBox29, QPoint(7, 8));
        if (c.titled || c.command == &TForm1::Open1) {
            // Saved with MSN Search ticked; two more clicks show its box again.
            Answer(file);
            form->SaveAs1->trigger();
            Click(form->CheckBox29, QPoint(7, 8));
            Click(form->CheckBox29, QPoint(7, 8));
        }
        ASSERT_TRUE(form->MSN_Cat->isVisible());
        Click(form->MSN_Cat->lineEdit());
        ASSERT_EQ(FocusedControl(), form->MSN_Cat) << FocusName();
        Type("xx");
        ASSERT_EQ(form->MSN_Cat->Text(), QStringLiteral("xx"));

        QDialog standIn;  // has the keys while the dialog shows
        if (c.dialog != Dialog::None)
            Answer(file);
        if (c.dialog == Dialog::TakesActivation) {
            whileDialogShows = [&standIn] {
                standIn.show();
                standIn.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&standIn, SafetyNetMs));
            };
        }
        QAction *command = form.get()->*c.command;
        if (c.byKeys) {
            LoneAlt();
            ChooseFromTheFileMenu(command);
        } else {
            command->trigger();
        }
        if (c.dialog == Dialog::TakesActivation) {
            whileDialogShows = nullptr;
            ASSERT_FALSE(form->isActiveWindow());
            standIn.hide();
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), SafetyNetMs));
        }
        ASSERT_FALSE(form->MSN_Cat->isVisible());
        ASSERT_TRUE(answers.empty());
        ASSERT_FALSE(form->Save1->isEnabled());

        EXPECT_EQ(FocusedControl(), form->GroupBox1) << FocusName();
        Key(Qt::Key_Space);
        for (int n = 1; n <= EngineCount; ++n) {
            const bool ticked = n == 29 && c.msnTicked;
            EXPECT_EQ(form->EngineBox(n)->isChecked(), ticked) << "engine " << n;
            EXPECT_EQ(form->Engines[n].Selected, ticked) << "engine " << n;
        }
        EXPECT_FALSE(form->Save1->isEnabled()) << "the project is marked changed";
        EXPECT_TRUE(form->MSN_Cat->isHidden());

        Key(Qt::Key_Tab);
        EXPECT_EQ(FocusedControl(), form->CheckBox4) << FocusName();
        // The group box is no stop of Tab's own.
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedControl(), form->CheckBox3) << FocusName();
    }
}

// ---- A lone Alt -------------------------------------------------------------------

// Alt pressed and let go by itself gives the keys to the menu bar, which shows
// it at once: its first menu stands out in the highlight colour. The letters
// typed then work the menus and never reach the field.
TEST_F(KeysAndWheel, ALoneAltShowsThatTheMenuBarHasTheKeys)
{
    Click(form->Company);
    Type("adf");
    ASSERT_EQ(form->Company->text(), QStringLiteral("adf"));
    ASSERT_EQ(FileMenuHighlight(), 0);

    LoneAlt();
    EXPECT_EQ(FocusedControl(), form->menuBar()) << FocusName();
    EXPECT_GT(FileMenuHighlight(), 0) << "nothing shows where the keys went";
    EXPECT_EQ(MenuTitleHighlight(form->Help1), 0);
    Type("xy");
    EXPECT_EQ(form->Company->text(), QStringLiteral("adf"));
    EXPECT_FALSE(form->File1->isVisible());

    // Down opens the first menu; Escape goes back to the bar, still marked.
    Key(Qt::Key_Down);
    ASSERT_TRUE(form->File1->isVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form->File1->isVisible());
    EXPECT_EQ(FocusedControl(), form->menuBar()) << FocusName();
    EXPECT_GT(FileMenuHighlight(), 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(FileMenuHighlight(), 0);
}

// Escape, a click anywhere (on a control that takes the focus or not) or a
// choice from a menu ends the menu bar's turn: its mark goes, and the keys go
// back to the field, or to the control clicked.
TEST_F(KeysAndWheel, AfterALoneAltEscapeAClickOrAChoiceGivesTheKeysBack)
{
    const struct
    {
        const char *name;
        std::function<void()> end;
        QWidget *takesTheKeys;
    } cases[] = {
        {"Escape", [this] { Key(Qt::Key_Escape); }, form->Company},
        {"a click on the page", [this] { Click(form->TabSheet2, QPoint(232, 150)); }, form->Company},
        {"a click on a label", [this] { Click(form->Label5); }, form->Company},
        {"a click on the menu bar beside its menus", [this] { Click(form->menuBar(), QPoint(300, 8)); }, form->Company},
        {"a click on another field", [this] { Click(form->Street); }, form->Street},
        {"a choice: File > Save As, cancelled",
         [this] {
             Cancel();
             ChooseFromTheFileMenu(form->SaveAs1);
         },
         form->Company},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form->Company->clear();
        form->Street->clear();
        Click(form->Company);
        Type("adf");
        LoneAlt();
        ASSERT_EQ(FocusedControl(), form->menuBar()) << FocusName();

        c.end();
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(FileMenuHighlight(), 0);
        EXPECT_EQ(FocusedControl(), c.takesTheKeys) << FocusName();
        Type("xy");
        EXPECT_EQ(TextOf(c.takesTheKeys), QString::fromLatin1(c.takesTheKeys == form->Company ? "adfxy" : "xy"));
    }
}

}  // namespace
