// What keys with Alt and the mouse wheel do to the window's text controls:
// events go in as the window system delivers them, through the application
// object, so every filter on the way sees them.

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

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

}  // namespace
