#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "common/EventLoopWait.h"
#include "common/LocalHttpServer.h"
#include "common/PageWindows.h"
#include "common/QtPrinters.h"
#include "platform/gui/BrowserEngine.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/WebEngineBrowser.h"

namespace {

struct UrlCase
{
    const char *name;
    const char *address;
    const char *onTheWire;
};

class AddressToUrlTest : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(AddressToUrlTest, KeepsEncodedValuesAndEncodesBlanks)
{
    const QUrl url = AddressToUrl(QString::fromUtf8(GetParam().address));
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.toEncoded().toStdString(), GetParam().onTheWire);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressToUrlTest,
    ::testing::Values(
        // Values arrive percent-encoded and must stay so: "%26" is a value's "&".
        UrlCase{"encodedSpecialCharacters", "http://h.test/a?t=%26%23%25%2B&u=1", "http://h.test/a?t=%26%23%25%2B&u=1"},
        UrlCase{"encodedUtf8AndLineBreak", "http://h.test/a?t=caf%C3%A9%0D%0Ax", "http://h.test/a?t=caf%C3%A9%0D%0Ax"},
        // Blanks of the fixed pieces go as a browser sends them.
        UrlCase{"blankInAFixedValue", "http://h.test/AddUrl/AddingURL?url=&CAT=Add/Update Site&sv=AD",
                "http://h.test/AddUrl/AddingURL?url=&CAT=Add/Update%20Site&sv=AD"},
        UrlCase{"blanksInFixedKeys", "http://h.test/n/add.cgi?Contact Name=%20&Contact Email=",
                "http://h.test/n/add.cgi?Contact%20Name=%20&Contact%20Email="},
        UrlCase{"plusAndExclamationMark", "http://h.test/cgi-bin/addurl?NEWURL=&Submit=Add+URL&x=Submit!",
                "http://h.test/cgi-bin/addurl?NEWURL=&Submit=Add+URL&x=Submit!"},
        UrlCase{"doubleSlashInThePath", "http://h.test//cgi-bin/addurl.cgi?Email=", "http://h.test//cgi-bin/addurl.cgi?Email="},
        UrlCase{"queryWithoutAPath", "http://h.test?url=x", "http://h.test?url=x"},
        UrlCase{"addressInAValue", "http://127.0.0.1:8080/a.asp?p=http://127.0.0.1:8080/b.asp&q=1",
                "http://127.0.0.1:8080/a.asp?p=http://127.0.0.1:8080/b.asp&q=1"}),
    [](const auto &info) { return std::string(info.param.name); });

// The real control, loading from a server on this machine.
class WebEngineBrowserTest : public ::testing::Test
{
protected:
    WebEngineBrowserTest()
    {
        place.resize(417, 195);
        place.show();
        browser.OnProgressChange = [this](int32_t p, int32_t max) { progress.push_back({p, max}); };
    }
    QString Address(const QString &pathAndQuery) const
    {
        return QStringLiteral("http://%1%2").arg(server.Host(), pathAndQuery);
    }
    bool WaitIdle()
    {
        return WaitUntil([this] { return !browser.Busy(); });
    }
    bool WaitRequests(int count)
    {
        return WaitUntil([&] { return server.requestLines.size() >= count; });
    }
    // The engine's view inside the place, once made (the test knows the
    // engine only by name, like the program).
    QWidget *View() { return EngineView(&place); }
    QUrl ShownUrl() { return View()->property("url").toUrl(); }

    LocalHttpServer server;
    QWidget place;
    WebEngineBrowser browser{&place};
    std::vector<std::pair<int32_t, int32_t>> progress;
};

TEST_F(WebEngineBrowserTest, MakesTheViewOnlyAtTheFirstLoadInsideItsPlace)
{
    EXPECT_TRUE(place.findChildren<QWidget *>().isEmpty());
    browser.Navigate(Address("/first"));
    ASSERT_NE(View(), nullptr);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(View()->geometry(), QRect(0, 0, 417, 195));
    EXPECT_EQ(ShownUrl().path(), "/first");
}

TEST_F(WebEngineBrowserTest, BusyFromNavigateUntilThePageHasLoaded)
{
    ASSERT_TRUE(server.Listening());
    browser.Navigate(Address("/add?x=%26%23%25&n=Jo Ann&d=a%0D%0Ab"));
    EXPECT_TRUE(browser.Busy());
    ASSERT_TRUE(WaitIdle());
    // One plain GET, exactly as built: no favicon request, nothing decoded.
    RunEventsFor(300);
    EXPECT_EQ(server.requestLines, QStringList{"GET /add?x=%26%23%25&n=Jo%20Ann&d=a%0D%0Ab HTTP/1.1"});
    EXPECT_EQ(ShownUrl().toEncoded().toStdString(),
              Address("/add?x=%26%23%25&n=Jo%20Ann&d=a%0D%0Ab").toStdString());
    // Progress carries a position out of 100, and reaches the end.
    ASSERT_FALSE(progress.empty());
    for (const auto &[p, max] : progress) {
        EXPECT_EQ(max, 100);
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
    }
    EXPECT_EQ(progress.back().first, 100);
}

// (A connection's timeout would take minutes, far beyond the wait's safety net.)
TEST_F(WebEngineBrowserTest, UnreachableHostEndsBusyWithoutWaitingForATimeout)
{
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    browser.Navigate(QStringLiteral("http://127.0.0.1:%1/add?x=1").arg(closedPort));
    EXPECT_TRUE(browser.Busy());
    EXPECT_TRUE(WaitIdle());
}

// A stopped load reports its end after the next Navigate; that report belongs
// to the old load and must not end the new one's busy time.
TEST_F(WebEngineBrowserTest, StopThenNavigateStaysBusyForTheNewLoad)
{
    browser.Navigate(Address("/slow1"));
    ASSERT_TRUE(WaitRequests(1));
    browser.Stop();
    EXPECT_FALSE(browser.Busy());
    browser.Navigate(Address("/slow2"));
    ASSERT_TRUE(WaitRequests(2));
    RunEventsFor(1000);
    EXPECT_TRUE(browser.Busy());

    server.slowMs = 0;
    browser.Stop();
    browser.Navigate(Address("/fast"));
    EXPECT_TRUE(WaitIdle());
    EXPECT_EQ(server.requestLines.back(), "GET /fast HTTP/1.1");
}

// A new address while a page is still loading (a new run after one that ended
// at its time limit) replaces the load; busy follows the new one.
TEST_F(WebEngineBrowserTest, NavigateWhileLoadingFollowsTheNewLoad)
{
    browser.Navigate(Address("/slow1"));
    ASSERT_TRUE(WaitRequests(1));
    browser.Navigate(Address("/slow2"));
    ASSERT_TRUE(WaitRequests(2));
    RunEventsFor(1000);
    EXPECT_TRUE(browser.Busy());
    server.slowMs = 0;
    browser.Navigate(Address("/done"));
    EXPECT_TRUE(WaitIdle());
    EXPECT_EQ(server.requestLines.back(), "GET /done HTTP/1.1");
}

// Several moves on in one go ("Next" pressed quickly): the last address wins.
TEST_F(WebEngineBrowserTest, QuickSuccessionEndsWithTheLastAddressLoaded)
{
    browser.Navigate(Address("/slow1"));
    browser.Stop();
    browser.Navigate(Address("/slow2"));
    browser.Stop();
    browser.Navigate(Address("/last"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(server.requestLines.back(), "GET /last HTTP/1.1");
    EXPECT_EQ(ShownUrl().path(), "/last");
}

// Pages that move on by themselves. One that does so at once is followed:
// Busy holds, read at every turn of the event loop, until the page it moved
// to has come. One that waits (here for an answer the server gives only once
// the browser has been seen idle) is done when it has loaded.
struct MoveOnCase
{
    const char *name;
    const char *page;  // the page at /go; it moves on to /next
    bool followed;
};

class PagesThatMoveOn : public WebEngineBrowserTest, public ::testing::WithParamInterface<MoveOnCase>
{
};

TEST_P(PagesThatMoveOn, AreFollowedOnlyWhenTheyMoveOnAtOnce)
{
    if (QByteArray(GetParam().name) == "redirect")
        server.pages["/go"] = {"Moved.", 0, "302 Found", "Location: /next\r\n"};
    else
        server.Serve("/go", GetParam().page);
    server.Serve("/next", "Done.", 300);
    server.Hold("/later");
    // Busy read at every turn of the event loop, as a tick may come at any.
    QStringList requestsWhenIdle;
    bool idle = false;
    bool nextRequestedWhenIdle = false;
    bool nextAnsweredWhenIdle = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (idle || browser.Busy())
            return;
        idle = true;
        requestsWhenIdle = server.requestLines;
        for (qsizetype i = 0; i < requestsWhenIdle.size(); ++i)
            if (requestsWhenIdle[i].startsWith("GET /next")) {
                nextRequestedWhenIdle = true;
                nextAnsweredWhenIdle = server.answeredAt[i] >= 0;
            }
        server.Release("/later");
    });
    poll.start(0);
    browser.Navigate(Address("/go"));
    ASSERT_TRUE(WaitUntil([&] { return idle; }));
    if (GetParam().followed) {
        EXPECT_TRUE(nextAnsweredWhenIdle) << S(requestsWhenIdle.join(", "));
        EXPECT_EQ(ShownUrl().path(), "/next");
    } else {
        EXPECT_FALSE(nextRequestedWhenIdle) << S(requestsWhenIdle.join(", "));
        // Once let go, it moves on, and the browser follows it.
        ASSERT_TRUE(WaitUntil([this] { return ShownUrl().path() == "/next" && !browser.Busy(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PagesThatMoveOn,
    ::testing::Values(
        MoveOnCase{"metaRefreshOfNoSeconds", "<meta http-equiv=refresh content=\"0;url=/next\">Wait.", true},
        MoveOnCase{"scriptAsThePageLoads", "<script>location.href = '/next';</script>Wait.", true},
        MoveOnCase{"scriptAtTheLoadEvent", "<script>onload = () => location.href = '/next';</script>Wait.", true},
        MoveOnCase{"scriptJustAfterTheLoadEvent",
                   "<script>onload = () => setTimeout(() => location.href = '/next', 0);</script>Wait.", true},
        MoveOnCase{"formSentAsThePageLoads", "<form action=/next></form><script>document.forms[0].submit();</script>",
                   true},
        MoveOnCase{"redirect", nullptr, true},
        MoveOnCase{"scriptOnceAnAnswerComesAfterTheLoadEvent",
                   "<script>onload = () => fetch('/later').then(() => location.href = '/next');</script>Wait.", false}),
    [](const auto &info) { return std::string(info.param.name); });

// A page left for the next address is ended: one that loads itself again
// every 100 ms sends nothing more, and nothing it did before it was ended
// makes the browser busy again.
TEST_F(WebEngineBrowserTest, APageLeftIsEnded)
{
    server.Serve("/again", "<script>setInterval(() => location.href = '/again', 100);</script>Wait.");
    browser.Navigate(Address("/again"));
    ASSERT_TRUE(WaitRequests(5));
    browser.Navigate(Address("/next"));
    const qsizetype left = server.requestLines.size();
    ASSERT_TRUE(WaitIdle());
    bool busyAgain = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { busyAgain = busyAgain || browser.Busy(); });
    poll.start(0);
    RunEventsFor(1000);
    EXPECT_FALSE(busyAgain);
    // At most a request already on its way when the page was left.
    const QStringList after = server.requestLines.mid(left);
    EXPECT_EQ(after.filter("/next"), QStringList{"GET /next HTTP/1.1"});
    EXPECT_EQ(server.requestLines.back(), "GET /next HTTP/1.1");
    EXPECT_LE(after.size(), 2);
    EXPECT_EQ(ShownUrl().path(), "/next");
    EXPECT_EQ(EnginePages(&place), 1);
}

// Each address has a page of its own: going back leads nowhere, neither to
// the page before nor to a new request for its address.
TEST_F(WebEngineBrowserTest, HistoryHoldsNoOtherAddress)
{
    server.pages["/first"] = {"Added.", 0, "200 OK", "Cache-Control: no-store\r\n"};
    server.Serve("/back", "<script>onload = () => setTimeout(() => { history.back(); document.title = 'back'; }, 300);"
                          "</script>Added.");
    browser.Navigate(Address("/first"));
    ASSERT_TRUE(WaitIdle());
    browser.Navigate(Address("/back"));
    ASSERT_TRUE(WaitUntil([this] { return View()->property("title").toString() == "back"; }));
    RunEventsFor(700);
    EXPECT_EQ(server.requestLines, QStringList({"GET /first HTTP/1.1", "GET /back HTTP/1.1"}));
    EXPECT_EQ(ShownUrl().path(), "/back");
    EXPECT_FALSE(browser.Busy());
}

TEST_F(WebEngineBrowserTest, StopLeavesTheProgressWhereTheLoadGotTo)
{
    browser.Navigate(Address("/slow1"));
    ASSERT_TRUE(WaitRequests(1));
    ASSERT_TRUE(WaitUntil([&] { return !progress.empty(); }));
    const auto before = progress;
    browser.Stop();
    RunEventsFor(700);
    EXPECT_EQ(progress, before);

    // The next load reports its progress again.
    server.slowMs = 0;
    browser.Navigate(Address("/next"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(progress.back(), std::make_pair(100, 100));
}

TEST_F(WebEngineBrowserTest, StopBeforeAnyLoadDoesNothing)
{
    browser.Stop();
    EXPECT_FALSE(browser.Busy());
    EXPECT_EQ(View(), nullptr);
}

TEST_F(WebEngineBrowserTest, MissingEngineModuleFailsTheLoadWithAClearMessageUntilItIsThere)
{
    SetBrowserEngineModule(QStringLiteral("no_such_engine.so"));
    try {
        browser.Navigate(Address("/first"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message.startsWith("Unable to load the browser engine ")) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains("no_such_engine.so")) << e.Message.toStdString();
    }
    SetBrowserEngineModule({});
    EXPECT_FALSE(browser.Busy());
    EXPECT_TRUE(place.findChildren<QWidget *>().isEmpty());
    EXPECT_TRUE(server.requestLines.isEmpty());

    // The next load tries again.
    browser.Navigate(Address("/again"));
    EXPECT_TRUE(browser.Busy());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(server.requestLines, QStringList{"GET /again HTTP/1.1"});
}

// The engine's reports in the orders they come in, from a stand-in for the
// engine. Each address loads in a page of its own, whose reports alone come
// in. A finish ends the busy time only once the page has stayed idle for a
// while (here 200 ms).
//
// Steps, separated by "; ": "go X" (Navigate), "stop" (Stop), "start X" and
// "end X" (the engine's reports), for the address http://e.test/X; then what
// Busy reads: "busy now", "idle now", "busy" (still busy once a finish would
// have settled) or "idle" (settles idle).
struct ReportCase
{
    const char *name;
    const char *steps;
};

class EngineReports : public ::testing::TestWithParam<ReportCase>
{
protected:
    class View : public BrowserEngineView
    {
    public:
        void Load(const QUrl &) override {}
        void Stop() override {}
    };
    class Engine : public BrowserEngine
    {
    public:
        std::unique_ptr<BrowserEngineView> MakeView(QWidget *) override
        {
            auto made = std::make_unique<View>();
            view = made.get();
            return made;
        }
        View *view = nullptr;
    };

    static constexpr int settleMs = 200;
    QWidget place;
    Engine engine;
    WebEngineBrowser browser{&place, nullptr, &engine, settleMs};
};

TEST_P(EngineReports, BusyFollowsTheNewestLoad)
{
    const QStringList steps = QString::fromLatin1(GetParam().steps).split(QStringLiteral("; "));
    for (const QString &step : steps) {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString address = "http://e.test/" + step.section(QLatin1Char(' '), 1);
        if (verb == "go")
            browser.Navigate(address);
        else if (verb == "stop")
            browser.Stop();
        else if (verb == "start" || verb == "end")
            engine.view->OnLoading(verb == "start", QUrl(address));
        else if (step == "busy now" || step == "idle now")
            EXPECT_EQ(browser.Busy(), verb == "busy") << step.toStdString();
        else if (step == "busy") {
            RunEventsFor(settleMs + 300);
            EXPECT_TRUE(browser.Busy()) << step.toStdString();
        } else if (step == "idle")
            EXPECT_TRUE(WaitUntil([this] { return !browser.Busy(); }, settleMs + 3000)) << step.toStdString();
        else
            FAIL() << "unknown step " << step.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, EngineReports,
    ::testing::Values(
        ReportCase{"untilTheFinishHasSettled", "go a; busy now; start a; end a; busy now; idle"},
        // Meta refresh, script or redirect: a load the page starts itself, at
        // once or long after its own finish.
        ReportCase{"pageStartsLoadsItself", "go a; start a; end a; start a2; busy; end a2; idle; start a3; busy now; end a3; idle"},
        // A load the page starts while its first is in progress (a redirect, a
        // script as the page loads) ends both with one finish.
        ReportCase{"loadReplacedWhileLoading", "go a; start a; busy; end a2; idle"},
        // The next address while the last page settles: its own load counts.
        ReportCase{"nextAddressWhileSettling", "go a; start a; end a; go b; busy; start b; end b; idle"},
        // Stopped and given the next address: busy from that Navigate on.
        ReportCase{"stopThenTheNextAddress", "go a; start a; stop; idle now; go b; busy; start b; end b; idle"},
        // A load stopped before its start was reported: that late start is no
        // load of the page's own.
        ReportCase{"lateStartOfAStoppedLoad", "go a; stop; idle now; start a; idle now; end a; idle now; start a2; busy now"}),
    [](const auto &info) { return std::string(info.param.name); });

// Pages that open dialogs, loaded by the real engine: nothing waits for the
// user, and nothing is left on screen once the page is left. The tests share
// one view, as the run does.
class PageDialogs : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        place = new QWidget;
        place->resize(417, 195);
        place->show();
        browser = new WebEngineBrowser(place);
    }
    static void TearDownTestSuite()
    {
        delete browser;
        delete place;
    }

    void Serve(const QString &path, const QByteArray &body) { server.Serve(path, body); }
    QString Address(const QString &path) const { return QStringLiteral("http://%1%2").arg(server.Host(), path); }
    bool WaitFor(const std::function<bool()> &condition) { return WaitUntil(condition); }
    bool WaitIdle() { return WaitFor([] { return !browser->Busy(); }); }
    bool WaitRequests(int count) { return WaitFor([&] { return server.requestLines.size() >= count; }); }
    QString Title() { return EngineView(place)->property("title").toString(); }
    QString ShownPath() { return EngineView(place)->property("url").toUrl().path(); }

    static QWidget *place;
    static WebEngineBrowser *browser;
    LocalHttpServer server;
    ModalDialogWatch modal;
};

QWidget *PageDialogs::place = nullptr;
WebEngineBrowser *PageDialogs::browser = nullptr;

TEST_F(PageDialogs, QuestionsAreAnsweredCancelAtOnce)
{
    Serve("/ask", "<script>document.title = confirm('Add another?') + ' ' + prompt('Your name?', 'Jo');</script>");
    browser->Navigate(Address("/ask"));
    ASSERT_TRUE(WaitFor([this] { return Title() == "false null"; })) << Title().toStdString();
    EXPECT_EQ(VisibleWindows(place), QStringList());
    EXPECT_EQ(modal.closed, QStringList());
}

// An alert is shown beside the page, which goes on loading; it goes away as
// soon as the page is left, by Navigate or by Stop.
TEST_F(PageDialogs, AlertIsShownWithoutHoldingThePageUntilThePageIsLeft)
{
    Serve("/thanks", "<body onload=\"alert('Thank you & goodbye <b>now</b>'); document.title = 'on'\">Added.</body>");
    browser->Navigate(Address("/thanks"));
    ASSERT_TRUE(WaitFor([this] { return Title() == "on"; }));
    QMessageBox *alert = VisibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Thank you & goodbye <b>now</b>");
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_EQ(alert->windowTitle(), "Javascript Alert - " + Address("/thanks"));
    EXPECT_EQ(alert->windowModality(), Qt::NonModal);

    server.onRequest = [this](const QString &) { EXPECT_EQ(VisibleWindows(place), QStringList()); };
    browser->Navigate(Address("/next"));
    EXPECT_EQ(VisibleAlert(), nullptr);
    ASSERT_TRUE(WaitRequests(2));
    EXPECT_EQ(server.requestLines.back(), "GET /next HTTP/1.1");

    server.onRequest = {};
    browser->Navigate(Address("/thanks"));
    ASSERT_TRUE(WaitFor([] { return VisibleAlert() != nullptr; }));
    browser->Stop();
    EXPECT_EQ(VisibleAlert(), nullptr);
    EXPECT_EQ(modal.closed, QStringList());
}

// A page the user has touched may ask whether to leave it: it is left.
TEST_F(PageDialogs, LeavePageQuestionLetsTheNextAddressGo)
{
    Serve("/stay", "<script>onbeforeunload = e => { e.preventDefault(); e.returnValue = 'Stay?'; };"
                   "onclick = () => document.title = 'touched';</script><title>Form</title>Form");
    browser->Navigate(Address("/stay"));
    ASSERT_TRUE(WaitFor([this] { return Title() == "Form"; }));
    ASSERT_TRUE(ClickPageUntil(place, [this] { return Title() == "touched"; }));

    browser->Navigate(Address("/next"));
    ASSERT_TRUE(WaitRequests(2));
    EXPECT_EQ(server.requestLines.back(), "GET /next HTTP/1.1");
    ASSERT_TRUE(WaitFor([this] { return ShownPath() == "/next"; }));
    EXPECT_EQ(modal.closed, QStringList());
}

// The file chooser opens only at the user's click; leaving the page closes it.
TEST_F(PageDialogs, FileChooserGoesWhenThePageIsLeft)
{
    Serve("/upload", "<title>Upload</title><body style='margin:0'>"
                     "<input type=file style='display:block;width:100%;height:400px'></body>");
    browser->Navigate(Address("/upload"));
    ASSERT_TRUE(WaitFor([this] { return Title() == "Upload"; }));

    // The chooser runs its own event loop until it closes, so the page is
    // left from a timer, as the run leaves it.
    bool chooserShown = false;
    QStringList leftOpen;
    QTimer leave;
    leave.setInterval(50);
    QObject::connect(&leave, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            chooserShown = chooserShown || (qobject_cast<QFileDialog *>(w) && w->isVisible());
        if (!chooserShown)
            return;
        leave.stop();
        browser->Navigate(Address("/next"));
        leftOpen = VisibleWindows(place);
    });
    leave.start();
    ASSERT_TRUE(ClickPageUntil(place, [&] { return chooserShown; }));
    ASSERT_TRUE(WaitRequests(2));
    EXPECT_EQ(leftOpen, QStringList());
    EXPECT_EQ(server.requestLines.back(), "GET /next HTTP/1.1");
    // The page left goes once its chooser has returned.
    EXPECT_TRUE(WaitFor([] { return EnginePages(place) == 1; }));
    EXPECT_EQ(modal.closed, QStringList());
}

// A server asking for a name gets no name and is asked once: its refusal is
// the page.
TEST_F(PageDialogs, AuthenticationIsCancelled)
{
    server.pages["/members"] = {"Members only.", 0, "401 Unauthorized", "WWW-Authenticate: Basic realm=\"engine\"\r\n"};
    browser->Navigate(Address("/members?url=x"));
    ASSERT_TRUE(WaitIdle());
    RunEventsFor(300);
    EXPECT_EQ(server.requestLines, QStringList{"GET /members?url=x HTTP/1.1"});
    EXPECT_EQ(VisibleWindows(place), QStringList());
    EXPECT_EQ(modal.closed, QStringList());
}

// A certificate no one trusts: refused, the load fails at once, nothing asks.
TEST_F(PageDialogs, UntrustedCertificateFailsTheLoad)
{
    LocalHttpServer tls(nullptr, true);
    ASSERT_TRUE(tls.Listening());
    browser->Navigate(QStringLiteral("https://%1/add?url=x").arg(tls.Host()));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(tls.requestLines.isEmpty());
    EXPECT_EQ(VisibleWindows(place), QStringList());
    EXPECT_EQ(modal.closed, QStringList());
}

// The engine's libraries come into the process only with the first page.
// Checked in a fresh process: the other tests here have loaded the engine
// long before.
bool EngineInProcess()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

TEST(WebEngineModuleDeathTest, EngineLibrariesComeOnlyWithTheFirstPage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto fail = [](const char *why) {
                std::fputs(why, stderr);
                std::_Exit(1);
            };
            if (EngineInProcess())
                fail("engine loaded at start-up");
            QWidget place;
            WebEngineBrowser browser(&place);
            browser.Stop();
            if (EngineInProcess())
                fail("engine loaded before the first page");
            browser.Navigate(QStringLiteral("http://127.0.0.1:9/"));
            if (!EngineInProcess())
                fail("engine not loaded by the first page");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
