// The Country ID window and the About box: shown without a modal loop while
// the main window is disabled, and every way out gives the main window back
// before the window hides.

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>

#include "common/MainWindowTest.h"
#include "forms/Artwork.h"
#include "forms/Links.h"

namespace {

// Records whether the main window was enabled at the moment a window hid.
class HideWatcher : public QObject
{
public:
    // Installs the watcher as an event filter on the window it watches, so every event sent to
    // that window, Hide among them, passes through eventFilter first; the main window is only
    // read.
    HideWatcher(QWidget *window, const QWidget *main) : main_(main) { window->installEventFilter(this); }
    int Hides = 0;
    bool MainEnabledAtHide = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only Hide events count. MainEnabledAtHide holds the state seen at the latest hide, so in
        // the second round it reflects the second hide only.
        if (event->type() == QEvent::Hide) {
            ++Hides;
            MainEnabledAtHide = main_->isEnabled();
        }
        // Returning false lets each event go on to the window, so watching never changes how the
        // window hides.
        return false;
    }

private:
    const QWidget *main_;
};

enum class Which { CountryId, About };
enum class WayOut { OkButton, WindowSystem };

struct Case
{
    const char *Name;
    Which Window;
    WayOut Way;
};

class Secondary : public MainWindowTest
{
protected:
    QWidget *Window(Which which) const
    {
        // CountryId gives form2 and About gives form3; the cast gives both arms of the conditional
        // the same type.
        return which == Which::CountryId ? static_cast<QWidget *>(form2) : form3;
    }

    // Opens the window as the user does: the button on "Contact Info", or Help > About.
    void Open(Which which)
    {
        if (which == Which::CountryId) {
            // The Country ID button is on TabSheet2, so that page is made current first, whatever
            // page an earlier step left showing.
            form->PageControl1->setCurrentWidget(form->TabSheet2);
            QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
        } else {
            form->About1->trigger();
        }
    }

    void Leave(Which which, WayOut way)
    {
        if (way == WayOut::OkButton) {
            // Each window has its own SpeedButton1 as its OK button; it is pressed with a mouse
            // click, as a user would press it.
            QToolButton *ok = which == Which::CountryId ? form2->SpeedButton1 : form3->SpeedButton1;
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            // The close box, the system menu and the close key all reach the
            // window this way.
            ASSERT_NE(Window(which)->windowHandle(), nullptr);
            // The assertion above stops the test here if the window has no native window to close.
            Window(which)->windowHandle()->close();
        }
    }
};

class SecondaryWindows : public Secondary, public ::testing::WithParamInterface<Case>
{
};

TEST_P(SecondaryWindows, MainWindowIsDisabledWhileShownAndEnabledBeforeItHides)
{
    const Case c = GetParam();
    QWidget *window = Window(c.Window);
    // A QPointer turns null if the window is deleted, so the check at the end of each round tells
    // hiding apart from destroying.
    QPointer<QWidget> alive(window);
    // The watcher is made before the first opening, so Hides counts from zero over both rounds.
    HideWatcher watcher(window, form.get());

    // Two rounds: a second opening after a hide must behave like the first, and Hides must go from
    // 1 to 2.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Open(c.Window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(form->isEnabled());
        // The menu bar is checked on its own, since Help > About is reached through it.
        EXPECT_FALSE(form->menuBar()->isEnabled());

        // The main window takes no clicks meanwhile.
        QSignalSpy clicks(form->SpeedButton6, &QAbstractButton::clicked);
        // This is the same button that opens Country ID; while the main window is disabled, the
        // spy must record no clicked signal.
        QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
        EXPECT_EQ(clicks.count(), 0);

        Leave(c.Window, c.Way);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(form->isEnabled());
        // Equal to the round number: each way out hides the window exactly once, and showing it
        // again adds no hide.
        EXPECT_EQ(watcher.Hides, round);
        // Read at the hide itself, so this shows the main window was enabled before the window
        // went away, not only afterwards.
        EXPECT_TRUE(watcher.MainEnabledAtHide);
        // Hidden, never destroyed: the next showing shows the same window.
        ASSERT_FALSE(alive.isNull());
    }
}

// The last argument names each instance after Case::Name, so a failure is reported under a name
// such as AboutOk.
INSTANTIATE_TEST_SUITE_P(WaysOut, SecondaryWindows,
                         ::testing::Values(Case{"CountryIdOk", Which::CountryId, WayOut::OkButton},
                                           Case{"CountryIdCloseBox", Which::CountryId, WayOut::WindowSystem},
                                           Case{"AboutOk", Which::About, WayOut::OkButton},
                                           Case{"AboutClosedByWindowSystem", Which::About, WayOut::WindowSystem}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.Name); });

TEST_F(Secondary, EnterAndEscapeDoNothing)
{
    for (Which which : {Which::CountryId, Which::About}) {
        QWidget *window = Window(which);
        Open(which);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // Keys go to whatever has focus inside the window, as typed keys would, or to the
            // window itself when nothing has focus.
            QWidget *target = window->focusWidget() ? window->focusWidget() : window;
            QTest::keyClick(target, key);
            EXPECT_TRUE(window->isVisible()) << window->windowTitle().toStdString() << " " << key;
            EXPECT_FALSE(form->isEnabled()) << window->windowTitle().toStdString() << " " << key;
        }
        // Each window is left by OK before the next one opens, so the About pass starts with the
        // main window enabled.
        Leave(which, WayOut::OkButton);
    }
}

using CountryIdWindow = MainWindowTest;

TEST_F(CountryIdWindow, MinimisedItKeepsTheMainWindowDisabled)
{
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    form2->showMinimized();
    // A minimised Country ID window still counts as open, so the main window stays disabled until
    // OK is pressed.
    EXPECT_FALSE(form->isEnabled());
    // The window is restored before OK is clicked, so the click lands on a button that is showing.
    form2->showNormal();
    QTest::mouseClick(form2->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(CountryIdWindow, ListsEveryCountryReadOnly)
{
    QPlainTextEdit *memo = form2->Memo1;
    const QString before = memo->toPlainText();
    const QStringList lines = before.split(QLatin1Char('\n'));
    // 481 lines means 241 entries with 240 blank lines between them: entries sit at the even
    // indices 0 to 480.
    ASSERT_EQ(lines.size(), 481);
    EXPECT_EQ(lines.first(), QStringLiteral("AF  Afghanistan"));
    EXPECT_EQ(lines.last(), QStringLiteral("ZW  Zimbabwe"));

    // One entry per line, an empty line between two entries, sorted by name
    // without regard to case.
    const QRegularExpression entry(QStringLiteral("^([A-Z]{2})  (\\S.*)$"));
    QStringList codes;
    QString previousName;
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2) {
            EXPECT_TRUE(lines[i].isEmpty());
            continue;
        }
        const QRegularExpressionMatch m = entry.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        codes << m.captured(1);
        // previousName starts empty, and an empty string compares below any name, so the first
        // entry passes; after that, each name must not sort below the one before it.
        EXPECT_LE(previousName.compare(m.captured(2), Qt::CaseInsensitive), 0) << lines[i].toStdString();
        previousName = m.captured(2);
    }

    // The same codes as the Country ID field offers, but for that list's
    // "00" and three codes of former places.
    QStringList offered;
    for (int i = 0; i < form->Country_ID->count(); ++i)
        offered << form->Country_ID->itemText(i);
    // Worked through: 239 items minus "00" leaves 238, and adding GS, NT and SU makes 241, the
    // number of entries counted in the memo.
    offered.removeOne(QStringLiteral("00"));
    offered << QStringLiteral("GS") << QStringLiteral("NT") << QStringLiteral("SU");
    // Both lists are sorted before the comparison, so it checks that they hold the same codes with
    // the same repeats, in any order.
    codes.sort();
    offered.sort();
    EXPECT_EQ(codes, offered);

    // The user can scroll and copy, not change it.
    EXPECT_TRUE(memo->isReadOnly());
    // Opens the window so the memo can take focus; the typing, Backspace and Delete that follow
    // must leave the text unchanged.
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("XY"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(memo->toPlainText(), before);
    // Select all, then copy: the clipboard must then hold the whole unchanged text, so copying
    // works even though editing does not.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), before);
    QTest::mouseClick(form2->SpeedButton1, Qt::LeftButton);
}

TEST_F(Secondary, WindowsHaveTheirFixedShapeAndTitleBar)
{
    struct Expect
    {
        QWidget *Window;
        QString Caption;
        QSize Client;
        bool Buttons;  // system menu, close box and minimise
    };
    for (const Expect &e : {Expect{form2, QStringLiteral("Country ID"), QSize(288, 276), true},
                            Expect{form3, QStringLiteral("About"), QSize(329, 200), false}}) {
        SCOPED_TRACE(e.Caption.toStdString());
        EXPECT_EQ(e.Window->windowTitle(), e.Caption);
        EXPECT_EQ(e.Window->size(), e.Client);
        // Equal minimum and maximum sizes mean neither window can be resized.
        EXPECT_EQ(e.Window->minimumSize(), e.Window->maximumSize());
        const Qt::WindowFlags flags = e.Window->windowFlags();
        // CustomizeWindowHint makes the hints checked below decide which title-bar buttons appear.
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), e.Buttons);
        EXPECT_EQ(bool(flags & Qt::WindowSystemMenuHint), e.Buttons);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), e.Buttons);
        // Both windows exist from start-up but stay hidden until they are opened.
        EXPECT_FALSE(e.Window->isVisible());
    }
}

using AboutBox = MainWindowTest;

TEST_F(AboutBox, ShowsNameVersionAndIcon)
{
    EXPECT_EQ(form3->RxLabel1->text(), QStringLiteral("Tarnwick"));
    EXPECT_EQ(form3->RxLabel2->text(), QStringLiteral("Version 1.6 (beta -1) "));
    EXPECT_EQ(form3->Label4->text(), QStringLiteral("%1 ").arg(QLatin1String(Homepage_URL)));
    EXPECT_EQ(form3->Label3->text(), QLatin1String(Mail_Address));
    EXPECT_EQ(form3->Image1->pixmap().size(), QSize(32, 32));
    // The pixmap is compared pixel for pixel with the program icon rendered at 32 by 32.
    EXPECT_EQ(form3->Image1->pixmap().toImage(), Artwork::ProgramIcon().pixmap(32, 32).toImage());
}

}  // namespace
