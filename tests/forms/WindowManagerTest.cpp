// The windows as a desktop shows them: on an X server (Xvfb) under a window
// manager (openbox). What is checked is what the X server and the window
// manager hold, read with xprop and xwininfo: the properties Qt writes, the
// frames, the stacking order after a real click made with xdotool.
//
// The test run is offscreen, so each test here starts this program again on
// an X server of its own, with only itself selected; there it finds the
// "xcb" platform and does its work. A missing tool is a failure, not a skip:
// scripts/deps.sh installs them.

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "common/EventLoopWait.h"
#include "common/HintWalks.h"
#include "common/MainWindowTest.h"

namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Waits for what the X server, the window manager and the program do; the
// safety net only ends a test whose event never comes.
bool WaitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, SafetyNetMs);
}

// Runs a tool to its end and gives what it printed.
QString Tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(SafetyNetMs)) {
        ADD_FAILURE() << program.toStdString() << " is missing: scripts/deps.sh installs it";
        return {};
    }
    if (!p.waitForFinished(SafetyNetMs))
        ADD_FAILURE() << program.toStdString() << " did not end";
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString Hex(qulonglong id)
{
    return QStringLiteral("0x%1").arg(id, 0, 16);
}

// The numbers of one property (xprop prints them after "=" or "#"); none
// when the window does not have it.
std::vector<qulonglong> Property(const QString &window, const char *name)
{
    const QStringList where = window.isEmpty() ? QStringList{"-root"} : QStringList{"-id", window};
    const QString out = Tool(QStringLiteral("xprop"), where + QStringList{QLatin1String(name)});
    std::vector<qulonglong> values;
    const qsizetype start = out.indexOf(QRegularExpression(QStringLiteral("[=#]")));
    if (out.contains(QLatin1String("not found")) || start < 0)
        return values;
    const QRegularExpression number(QStringLiteral("\\b(0x[0-9a-fA-F]+|[0-9]+)\\b"));
    for (const QRegularExpressionMatch &m : number.globalMatch(out.mid(start)))
        values.push_back(m.captured(1).toULongLong(nullptr, 0));
    return values;
}

// The window's frame on the screen, as the window manager drew it.
std::optional<QRect> Frame(WId window)
{
    const std::vector<qulonglong> extents = Property(Hex(window), "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    const QString info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), Hex(window)});
    if (extents.size() != 4 || !info.contains(QLatin1String("IsViewable")))
        return std::nullopt;
    const auto field = [&info](const char *name) {
        return QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name))).match(info).captured(1).toInt();
    };
    const QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

// Off-centre distance of the frame on the desktop's work area, in pixels.
std::optional<QPointF> OffCentre(WId window)
{
    const std::optional<QRect> frame = Frame(window);
    const std::vector<qulonglong> work = Property(QString(), "_NET_WORKAREA");
    if (!frame || work.size() < 4)
        return std::nullopt;
    const QPointF centred(work[0] + (double(work[2]) - frame->width()) / 2,
                          work[1] + (double(work[3]) - frame->height()) / 2);
    return QPointF(frame->left(), frame->top()) - centred;
}

// Stacking order of the managed windows, bottom to top.
std::vector<qulonglong> Stacking()
{
    return Property(QString(), "_NET_CLIENT_LIST_STACKING");
}

int StackPlace(WId window)
{
    const std::vector<qulonglong> order = Stacking();
    return int(std::find(order.begin(), order.end(), qulonglong(window)) - order.begin());
}

qulonglong ActiveWindow()
{
    const std::vector<qulonglong> active = Property(QString(), "_NET_ACTIVE_WINDOW");
    return active.size() == 1 ? active[0] : 0;
}

// Where the last move of the pointer that reached this program took it, on
// the screen.
class PointerMoves : public QObject
{
public:
    PointerMoves() { QApplication::instance()->installEventFilter(this); }
    QPoint last{-1, -1};

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        return false;
    }
};

// Moves the X server's pointer through the points, one at a time: the next
// move only once this program has taken in the one before, as it does the
// user's.
void PointerThrough(const PointerMoves &moves, const std::vector<QPoint> &points)
{
    for (const QPoint &at : points) {
        if (at == moves.last)
            continue;
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        ASSERT_TRUE(WaitFor([&moves, at] { return moves.last == at; }))
            << "the move to " << at.x() << "," << at.y() << " did not reach the program";
    }
}

// A real click: the X server moves its pointer and presses, so the window
// manager sees it as it sees the user's.
void ClickOnScreen(QPoint at)
{
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                     QStringLiteral("click"), QStringLiteral("1")});
}

// After a click or a key that must change nothing: a chance for a wrong
// answer of the window manager or the program to show before the test looks.
// The test then waits for the right state, so a slow machine can only hide
// such a fault, never fail a program that answers rightly.
void Grace()
{
    QTest::qWait(1500);
}

void ClickOn(QWidget *control)
{
    ClickOnScreen(control->mapToGlobal(control->rect().center()));
}

// Real keys, as the X server sends them to the window with the input focus
// (or to the window manager, for its own keys): "alt+F4", "U".
void TypeOnScreen(const char *keys)
{
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)});
}

// Pixels in the highlight colour within a rectangle of the widget, as the X
// server shows them.
int HighlightedOnScreen(QWidget *widget, const QRect &rect)
{
    const QPoint at = widget->mapToGlobal(rect.topLeft());
    return HighlightedPixels(widget->screen()->grabWindow(0, at.x(), at.y(), rect.width(), rect.height()).toImage(),
                             widget->palette());
}

// The middle of the close button in a window's frame: openbox puts it last
// on the title bar, a square as high as the bar's buttons, at its right end.
std::optional<QPoint> CloseButton(WId window)
{
    const std::optional<QRect> frame = Frame(window);
    const std::vector<qulonglong> extents = Property(Hex(window), "_NET_FRAME_EXTENTS");
    if (!frame || extents.size() != 4)
        return std::nullopt;
    const int bar = int(extents[2]);
    return QPoint(frame->right() - int(extents[1]) - bar / 2 + 1, frame->top() + bar / 2);
}

class UnderWindowManager : public MainWindowTest
{
protected:
    void SetUp() override
    {
        if (!OnX11()) {
            RunOnOwnXServer();
            return;
        }
        StartWindowManager();
        MainWindowTest::SetUp();
        ASSERT_TRUE(WaitFor([this] { return Frame(form->winId()).has_value(); }));
    }

    void TearDown() override
    {
        if (!OnX11())
            return;
        MainWindowTest::TearDown();
        wm.terminate();
        wm.waitForFinished(5000);
    }

    // False in the offscreen run, where the test has run on its own X server
    // by now; the test then ends.
    bool OnTheDesktop() const { return OnX11(); }

    // Shows a secondary window as the user does and waits until it is framed.
    QWidget *Open(bool countryId)
    {
        if (countryId) {
            form->PageControl1->setCurrentWidget(form->TabSheet2);
            QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
        } else {
            form->About1->trigger();
        }
        QWidget *window = countryId ? static_cast<QWidget *>(form2) : form3;
        EXPECT_TRUE(WaitFor([window] { return Frame(window->winId()).has_value(); }));
        return window;
    }

private:
    void StartWindowManager()
    {
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(wm.waitForStarted(SafetyNetMs)) << "openbox is missing: scripts/deps.sh installs it";
        // The manager's check window names itself once it is at work.
        const auto ready = [] {
            const std::vector<qulonglong> check = Property(QString(), "_NET_SUPPORTING_WM_CHECK");
            return check.size() == 1 && Property(Hex(check[0]), "_NET_SUPPORTING_WM_CHECK") == check;
        };
        ASSERT_TRUE(WaitFor(ready)) << "openbox did not take the screen";
        // A window shown while openbox is still starting may be lost to it:
        // probe windows are shown, each waited for twice as long as the one
        // before, until openbox frames one.
        bool framed = false;
        const QDeadlineTimer safetyNet(SafetyNetMs);
        for (int wait = 500; !framed && !safetyNet.hasExpired(); wait *= 2) {
            QWidget probe;
            probe.resize(40, 40);
            probe.show();
            framed = QTest::qWaitFor([&probe] { return Frame(probe.winId()).has_value(); }, wait);
        }
        ASSERT_TRUE(framed) << "openbox frames no window";
    }

    void RunOnOwnXServer()
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));

        // Xvfb picks a free display and writes its number once it is ready.
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
        ASSERT_TRUE(xvfb.waitForStarted(SafetyNetMs)) << "Xvfb is missing: scripts/deps.sh installs it";
        QByteArray display;
        while (!display.endsWith('\n') && xvfb.waitForReadyRead(SafetyNetMs))
            display += xvfb.readAllStandardOutput();
        ASSERT_FALSE(display.trimmed().isEmpty()) << "Xvfb did not start";

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
        // Its waits have safety nets of their own; this one ends a child that
        // hangs regardless, before the test's own time limit in CTest.
        const bool finished = child.waitForFinished(4 * SafetyNetMs);
        const std::string out = child.readAll().toStdString();
        xvfb.terminate();
        xvfb.waitForFinished(5000);

        if (!finished || child.exitCode() != 0 || out.find("[  PASSED  ] 1 test.") == std::string::npos)
            ADD_FAILURE() << "on its own X server:\n" << out;
    }

    QProcess wm;
};

TEST_F(UnderWindowManager, EachWindowsFrameIsCentredOnTheDesktopWhenFirstShown)
{
    if (!OnTheDesktop())
        return;
    const struct
    {
        const char *name;
        std::function<QWidget *()> show;
    } windows[] = {
        {"main window", [this] { return static_cast<QWidget *>(form.get()); }},
        {"Country ID", [this] { return Open(true); }},
        {"About", [this] { return Open(false); }},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        QWidget *window = w.show();
        const auto centred = [window] {
            const std::optional<QPointF> off = OffCentre(window->winId());
            return off && qAbs(off->x()) <= 1 && qAbs(off->y()) <= 1;
        };
        const bool settled = WaitFor(centred);
        const std::optional<QPointF> off = OffCentre(window->winId());
        ASSERT_TRUE(off.has_value());
        EXPECT_LE(qAbs(off->x()), 1.0) << "frame " << Frame(window->winId())->x() << " across";
        EXPECT_LE(qAbs(off->y()), 1.0) << "frame " << Frame(window->winId())->y() << " down";
        EXPECT_TRUE(settled);
        if (window != form.get())
            QTest::mouseClick(window == form2 ? form2->SpeedButton1 : form3->SpeedButton1, Qt::LeftButton);
    }
}

TEST_F(UnderWindowManager, SecondaryWindowsStayAboveTheMainWindowWhenItIsClicked)
{
    if (!OnTheDesktop())
        return;
    for (bool countryId : {true, false}) {
        SCOPED_TRACE(countryId ? "Country ID" : "About");
        QWidget *window = Open(countryId);
        ASSERT_FALSE(form->isEnabled());

        // Qt tells the window manager whose window it is.
        EXPECT_EQ(Property(Hex(window->winId()), "WM_TRANSIENT_FOR"), std::vector<qulonglong>{form->winId()});

        // A click on the greyed main window, beside the secondary window, once
        // the secondary window has the focus it was shown with.
        ASSERT_TRUE(WaitFor([window] { return ActiveWindow() == window->winId() && window->isActiveWindow(); }));
        const std::optional<QRect> main = Frame(form->winId());
        ASSERT_TRUE(main.has_value());
        ClickOnScreen(main->bottomLeft() + QPoint(12, -12));
        // The secondary window stays the active one, as the main window waits for it.
        Grace();
        EXPECT_TRUE(WaitFor([this, window] {
            return ActiveWindow() == window->winId() && StackPlace(window->winId()) > StackPlace(form->winId());
        }));
        EXPECT_EQ(Hex(ActiveWindow()), Hex(window->winId()));
        EXPECT_GT(StackPlace(window->winId()), StackPlace(form->winId())) << "stacking, bottom to top: "
                                                                        << ::testing::PrintToString(Stacking());

        QTest::mouseClick(countryId ? form2->SpeedButton1 : form3->SpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(form->isEnabled());
    }
}

// The buttons each title bar asks for, in the hints Qt writes for the window
// manager (_MOTIF_WM_HINTS: flags, functions, decorations).
TEST_F(UnderWindowManager, TitleBarsAskForTheirOwnButtons)
{
    if (!OnTheDesktop())
        return;
    enum : qulonglong { HasFunctions = 1, HasDecorations = 2 };
    enum : qulonglong { FuncAll = 1, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
    enum : qulonglong { DecorAll = 1, DecorMenu = 16, DecorMinimize = 32, DecorMaximize = 64 };
    const struct
    {
        const char *name;
        std::function<QWidget *()> show;
        bool menuMinimiseClose;
    } windows[] = {
        {"main window", [this] { return static_cast<QWidget *>(form.get()); }, true},
        {"Country ID", [this] { return Open(true); }, true},
        {"About", [this] { return Open(false); }, false},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        QWidget *window = w.show();
        const std::vector<qulonglong> hints = Property(Hex(window->winId()), "_MOTIF_WM_HINTS");
        ASSERT_GE(hints.size(), 3u);
        const qulonglong flags = hints[0], functions = hints[1], decorations = hints[2];
        ASSERT_TRUE(flags & HasFunctions);
        EXPECT_FALSE(functions & (FuncAll | FuncMaximize));
        EXPECT_EQ(bool(functions & FuncMinimize), w.menuMinimiseClose);
        EXPECT_EQ(bool(functions & FuncClose), w.menuMinimiseClose);
        if (flags & HasDecorations) {
            EXPECT_FALSE(decorations & (DecorAll | DecorMaximize));
            EXPECT_EQ(bool(decorations & DecorMenu), w.menuMinimiseClose);
            EXPECT_EQ(bool(decorations & DecorMinimize), w.menuMinimiseClose);
        } else {
            EXPECT_FALSE(w.menuMinimiseClose) << "no decorations asked for";
        }
        if (window != form.get())
            QTest::mouseClick(window == form2 ? form2->SpeedButton1 : form3->SpeedButton1, Qt::LeftButton);
    }
}

// The real pointer, moved by the X server in steps of 5 pixels onto the hint
// from each side of the group box.
TEST_F(UnderWindowManager, TheHintHidesAsThePointerCrossesTheGroupBoxFromEverySide)
{
    if (!OnTheDesktop())
        return;
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    const PointerMoves moves;
    for (const HintWalk &walk : HintWalks(form->GroupBox1->rect(), form->Label46->geometry(), 0)) {
        SCOPED_TRACE(walk.name);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        ASSERT_TRUE(form->Label46->isVisible());
        std::vector<QPoint> onScreen;
        for (const QPoint &at : walk.points)
            onScreen.push_back(form->GroupBox1->mapToGlobal(at));
        PointerThrough(moves, {onScreen.front()});
        ASSERT_TRUE(form->Label46->isVisible()) << "the walk starts outside the group box";
        PointerThrough(moves, onScreen);
        EXPECT_FALSE(form->Label46->isVisible());
    }
}

// While a secondary window shows, the main window takes no close request: its
// close box does nothing, and a click on it leaves the secondary window the
// active one, so the close key that follows closes that window (its own way
// out) and gives the main window back. The program goes on either way.
TEST_F(UnderWindowManager, TheGreyedMainWindowCannotBeClosed)
{
    if (!OnTheDesktop())
        return;
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    const struct
    {
        const char *name;
        std::function<void()> request;
        bool secondaryCloses;
    } requests[] = {
        {"its close box",
         [this] {
             const std::optional<QPoint> closeBox = CloseButton(form->winId());
             ASSERT_TRUE(closeBox.has_value());
             ClickOnScreen(*closeBox);
         },
         false},
        {"Alt+F4 after a click on it",
         [this] {
             const std::optional<QRect> main = Frame(form->winId());
             ASSERT_TRUE(main.has_value());
             ClickOnScreen(main->bottomLeft() + QPoint(12, -12));
             Grace();
             ASSERT_TRUE(WaitFor([this] { return ActiveWindow() != form->winId(); }))
                 << "the click made the main window the active one";
             TypeOnScreen("alt+F4");
         },
         true},
    };
    for (bool countryId : {true, false}) {
        for (const auto &r : requests) {
            SCOPED_TRACE(std::string(countryId ? "Country ID, " : "About, ") + r.name);
            QWidget *window = Open(countryId);
            ASSERT_TRUE(WaitFor([window] { return ActiveWindow() == window->winId() && window->isActiveWindow(); }));

            r.request();
            Grace();
            const WId active = r.secondaryCloses ? form->winId() : window->winId();
            EXPECT_TRUE(WaitFor([&] {
                return form->isVisible() && window->isVisible() == !r.secondaryCloses &&
                       form->isEnabled() == r.secondaryCloses && ActiveWindow() == active;
            }));
            EXPECT_TRUE(form->isVisible()) << "the main window closed";
            EXPECT_EQ(lastClosed.count(), 0);
            EXPECT_EQ(window->isVisible(), !r.secondaryCloses);
            EXPECT_EQ(form->isEnabled(), r.secondaryCloses);
            EXPECT_EQ(Hex(ActiveWindow()), Hex(r.secondaryCloses ? form->winId() : window->winId()));

            if (window->isVisible())
                QTest::mouseClick(countryId ? form2->SpeedButton1 : form3->SpeedButton1, Qt::LeftButton);
            if (!form->isVisible()) {
                // Shown again, so that the next request meets a main window.
                form->show();
                ASSERT_TRUE(WaitFor([this] { return Frame(form->winId()).has_value(); }));
            }
        }
    }
}

// The control that had the focus when a secondary window opened has it again
// once that window closes, so typing goes on where it stopped.
TEST_F(UnderWindowManager, TypingGoesOnInTheFieldOnceASecondaryWindowCloses)
{
    if (!OnTheDesktop())
        return;
    enum class Way { Ok, CloseBox, CloseKey };
    const struct
    {
        const char *name;
        bool countryId;
        Way way;
    } cases[] = {
        {"Country ID, OK", true, Way::Ok},
        {"Country ID, its close box", true, Way::CloseBox},
        {"Country ID, Alt+F4", true, Way::CloseKey},
        {"About, OK", false, Way::Ok},
        {"About, Alt+F4", false, Way::CloseKey},
    };
    TComboBox *field = form->Country_ID;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        field->SetText(QString());
        ClickOn(field);
        ASSERT_TRUE(WaitFor([field] { return field->hasFocus(); }));
        TypeOnScreen("U");
        ASSERT_TRUE(WaitFor([field] { return field->Text() == QLatin1String("U"); })) << S(field->Text());

        QWidget *window = nullptr;
        if (c.countryId) {
            ClickOn(form->SpeedButton6);
            window = form2;
        } else {
            QMenuBar *bar = form->menuBar();
            ClickOnScreen(bar->mapToGlobal(bar->actionGeometry(form->Help1->menuAction()).center()));
            ASSERT_TRUE(WaitFor([this] { return form->Help1->isVisible(); }));
            ClickOnScreen(form->Help1->mapToGlobal(form->Help1->actionGeometry(form->About1).center()));
            window = form3;
        }
        ASSERT_TRUE(WaitFor(
            [window] { return window->isVisible() && ActiveWindow() == window->winId() && window->isActiveWindow(); }));

        if (c.way == Way::Ok) {
            ClickOn(c.countryId ? form2->SpeedButton1 : form3->SpeedButton1);
        } else if (c.way == Way::CloseBox) {
            const std::optional<QPoint> button = CloseButton(window->winId());
            ASSERT_TRUE(button.has_value());
            ClickOnScreen(*button);
        } else {
            TypeOnScreen("alt+F4");
        }
        ASSERT_TRUE(WaitFor([this, window] { return !window->isVisible() && form->isActiveWindow(); }));
        EXPECT_TRUE(WaitFor([field] { return field->hasFocus(); }))
            << "the focus is on " << S(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "nothing");
        TypeOnScreen("K");
        EXPECT_TRUE(WaitFor([field] { return field->Text() == QLatin1String("UK"); })) << S(field->Text());
    }
}

// A lone Alt, pressed on the keyboard: the menu bar's first menu shows at once
// that the keys went there, and the letters typed meanwhile go nowhere. A
// click on the page, away from any field, or Escape gives the keys back to
// the field.
TEST_F(UnderWindowManager, ALoneAltShowsWhereTheKeysWentAndAClickOrEscapeGivesThemBack)
{
    if (!OnTheDesktop())
        return;
    QLineEdit *field = form->Company;
    QMenuBar *bar = form->menuBar();
    const QRect fileTitle = bar->actionGeometry(form->File1->menuAction());
    const struct
    {
        const char *name;
        std::function<void()> giveBack;
    } ends[] = {
        {"a click on the page", [this] { ClickOnScreen(form->TabSheet2->mapToGlobal(QPoint(232, 150))); }},
        {"Escape", [] { TypeOnScreen("Escape"); }},
    };
    for (const auto &end : ends) {
        SCOPED_TRACE(end.name);
        field->clear();
        ClickOn(field);
        ASSERT_TRUE(WaitFor([field] { return field->hasFocus(); }));
        for (const char *key : {"a", "d", "f"})
            TypeOnScreen(key);
        ASSERT_TRUE(WaitFor([field] { return field->text() == QLatin1String("adf"); })) << S(field->text());
        ASSERT_EQ(HighlightedOnScreen(bar, fileTitle), 0);

        TypeOnScreen("alt");
        ASSERT_TRUE(WaitFor([bar] { return bar->hasFocus(); }));
        EXPECT_TRUE(WaitFor([bar, fileTitle] { return HighlightedOnScreen(bar, fileTitle) > 0; }))
            << "nothing on the screen shows where the keys went";
        TypeOnScreen("x");

        end.giveBack();
        EXPECT_TRUE(WaitFor([field] { return field->hasFocus(); }))
            << "the keys are with " << S(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "nothing");
        TypeOnScreen("y");
        // The y comes after the x: once it is there, the x went nowhere.
        EXPECT_TRUE(WaitFor([field] { return field->text() == QLatin1String("adfy"); })) << S(field->text());
        EXPECT_EQ(HighlightedOnScreen(bar, fileTitle), 0);
    }
}

// File > Save As with the real file dialog, its name typed and confirmed on
// the keyboard: the category box that had the keys is hidden while the
// dialog still has the activation. Once the main window has it again, Space
// ticks no engine, and Tab goes on to Google.
TEST_F(UnderWindowManager, SpaceAfterSaveAsInTheFileDialogTicksNoEngine)
{
    if (!OnTheDesktop())
        return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("site.twk"));
    SetFileDialogHandler({});  // the real dialog

    QTabBar *tabs = form->PageControl1->tabBar();
    ClickOnScreen(tabs->mapToGlobal(tabs->tabRect(form->PageControl1->indexOf(form->TabSheet3)).center()));
    ASSERT_TRUE(WaitFor([this] { return form->TabSheet3->isVisible(); }));
    ClickOn(form->CheckBox29);
    ASSERT_TRUE(WaitFor([this] { return form->MSN_Cat->isVisible(); }));
    TComboBox *box = form->MSN_Cat;
    ClickOnScreen(box->mapToGlobal(QPoint(20, box->height() / 2)));
    ASSERT_TRUE(WaitFor([box] { return box->hasFocus(); }));
    TypeOnScreen("x");
    ASSERT_TRUE(WaitFor([box] { return box->Text() == QLatin1String("x"); }));

    // Types the name into the dialog once it is the active window.
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&typist, &file] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow() || ActiveWindow() != dialog->winId())
            return;
        typist.stop();
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), file});
        TypeOnScreen("Return");
    });
    typist.start(100);
    QMenuBar *bar = form->menuBar();
    ClickOnScreen(bar->mapToGlobal(bar->actionGeometry(form->File1->menuAction()).center()));
    ASSERT_TRUE(WaitFor([this] { return form->File1->isVisible(); }));
    ClickOnScreen(form->File1->mapToGlobal(form->File1->actionGeometry(form->SaveAs1).center()));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(file) && !box->isVisible() && form->isActiveWindow(); }));
    ASSERT_FALSE(form->Save1->isEnabled());
    ASSERT_EQ(form->windowTitle(), QStringLiteral("Tarnwick 2000 - site.twk"));

    QWidget *keys = form->focusWidget();
    EXPECT_EQ(keys, form->GroupBox1) << "the keys are with " << S(keys ? keys->objectName() : "nothing");
    TypeOnScreen("space");
    TypeOnScreen("Tab");
    // Tab comes after Space: once the keys have moved, Space has done its work.
    EXPECT_TRUE(WaitFor([this, keys] { return form->focusWidget() != keys; }));
    for (int n = 1; n <= EngineCount; ++n)
        EXPECT_EQ(form->EngineBox(n)->isChecked(), n == 29) << "engine " << n;
    EXPECT_FALSE(form->Save1->isEnabled()) << "the project is marked changed";
    EXPECT_EQ(form->focusWidget(), form->CheckBox4);
}

}  // namespace
