// The submit run end to end: the real window, the real browser engine and
// timer, every engine's host pointed at a server on this machine. The
// millisecond count is the test's own and stands still unless a test moves
// it, so no engine reaches its time limit because the machine is slow; the
// tests wait for the timer's ticks and the pages' requests, not for a time.

#include <QDeadlineTimer>
#include <QHash>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "common/EventLoopWait.h"
#include "common/LocalHttpServer.h"
#include "common/MainWindowTest.h"
#include "common/PageWindows.h"
#include "engines/Catalogue.h"
#include "engines/SubmitRun.h"
#include "platform/gui/BrowserEngine.h"
#include "platform/gui/ErrorBox.h"

namespace {

class SubmitNowPage : public MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        MainWindowTest::SetUp();
        form->Hosts = SameHostForAll(server.Host());
        SetTickCountSource([this] { return now; });
        // Connected after the window's own handler: counted once the tick is handled.
        QObject::connect(form->Timer1, &QTimer::timeout, form.get(), [this] { ++ticks; });
    }

    // Ticks engine n's box with the mouse, as a user does.
    void Tick(int n)
    {
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        QCheckBox *box = form->EngineBox(n);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
        ASSERT_TRUE(box->isChecked()) << n;
        ASSERT_TRUE(form->Engines[n].Selected) << n;
    }
    void Click(QPushButton *button)
    {
        form->PageControl1->setCurrentWidget(form->TabSheet4);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool WaitIdle()
    {
        return WaitUntil([this] { return !form->Run.Running && form->Label18->text() == "none"; });
    }
    // Waits until the window's timer has ticked n more times.
    bool WaitTicks(int n)
    {
        const int until = ticks + n;
        return WaitUntil([this, until] { return ticks >= until; });
    }
    // The browser engine's views inside the browser's place.
    int Views() const
    {
        int count = 0;
        for (QWidget *child : form->WebBrowser1->findChildren<QWidget *>())
            count += child->inherits("QWebEngineView") ? 1 : 0;
        return count;
    }
    void ExpectIdle()
    {
        EXPECT_EQ(form->Label18->text(), "none");
        EXPECT_TRUE(form->SpeedButton1->isEnabled());
        EXPECT_FALSE(form->SpeedButton5->isEnabled());
        EXPECT_FALSE(form->SpeedButton2->isEnabled());
        EXPECT_FALSE(form->Run.Running);
    }

    LocalHttpServer server;
    uint32_t now = 1000;  // the millisecond count
    int ticks = 0;        // the timer's ticks handled so far
};

TEST_F(SubmitNowPage, SubmitLoadsEveryTickedEngineInOrderAndReturnsToIdle)
{
    form->Email->setText("jo+fish@example.com");
    form->First_Name->setText(QStringLiteral("Zo\u00eb"));
    form->Last_Name->setText("O'Neil");
    form->Title->setText("Fish & Chips #1 100%");
    form->URL->setText("http://fish.example/?a=1&b=2#top");
    form->Description->SetText("Fresh fish.\r\nOpen daily");

    // Ticked out of order; the run goes by engine number.
    Tick(26);
    form->Shopping_Cat->SetItemIndex(7);  // "Business/Banking_and_Finance"
    Tick(2);
    Tick(17);
    Tick(8);
    form->Jayde_Cat->SetItemIndex(11);  // "Food Links"

    QStringList shownWhileLoading;
    server.onRequest = [&](const QString &) { shownWhileLoading << form->Label18->text(); };

    EXPECT_EQ(Views(), 0);  // not made at start-up
    Click(form->SpeedButton1);
    EXPECT_EQ(form->Label18->text(), "Lycos");
    EXPECT_FALSE(form->SpeedButton1->isEnabled());
    EXPECT_TRUE(form->SpeedButton5->isEnabled());
    EXPECT_TRUE(form->SpeedButton2->isEnabled());
    EXPECT_EQ(Views(), 1);

    ASSERT_TRUE(WaitIdle()) << form->Label18->text().toStdString();
    ExpectIdle();

    const QString url = "http%3A%2F%2Ffish.example%2F%3Fa%3D1%26b%3D2%23top";
    const QString email = "jo%2Bfish%40example.com";
    const QString name = "Zo%C3%AB%20O%27Neil";
    const QString title = "Fish%20%26%20Chips%20%231%20100%25";
    const QString desc = "Fresh%20fish.%0D%0AOpen%20daily";
    const QStringList expected = {
        "GET /cgi-bin/spider_now.pl?query=" + url + "&email=" + email + " HTTP/1.1",
        "GET /cgi-bin/addurl.cgi?name=" + name + "&email=" + email + "&sname=" + title + "&URL=" + url +
            "&cat=Food%20Links&desc=" + desc + " HTTP/1.1",
        "GET /cgi-bin/urlsubmit.pl?page=" + url + "&contact=" + name + "&email=" + email + " HTTP/1.1",
        "GET /nlinks/add.cgi?Title=" + title + "&URL=" + url + "&Category=Business%2FBanking_and_Finance" +
            "&Description=" + desc + "&Contact%20Name=" + name + "&Contact%20Email=" + email + " HTTP/1.1",
    };
    EXPECT_EQ(server.requestLines, expected);
    EXPECT_EQ(shownWhileLoading, QStringList({"Lycos", "Jayde Online", "Northern Light", "Worldshopping"}));

    EXPECT_EQ(form->Full_Name, QStringLiteral("Zo\u00eb O'Neil"));
    // The count stood still: the ticks showed the run's first second (the
    // seconds label reads ": 00 " until a tick of a run sets it).
    EXPECT_EQ(form->Label37->text(), "00");
    EXPECT_EQ(form->Label36->text(), ": 00");
    EXPECT_EQ(form->Label33->text(), ": 00");
    EXPECT_EQ(form->ProgressBar1->value(), 100);
    EXPECT_EQ(form->Label44->text(), "100 %");
    EXPECT_TRUE(errors.isEmpty());
}

// Engines' pages that misbehave. The count stands still, so the run moves on
// only when the browser is no longer busy, or by "Next", or when a test moves
// the count on.
class MisbehavingPages : public SubmitNowPage
{
protected:
    void SetUp() override
    {
        SubmitNowPage::SetUp();
        server.onRequest = [this](const QString &line) {
            const QString path = line.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('?'), 0, 0);
            shown << path + " " + form->Label18->text();
            windowsAtRequest << VisibleWindows(form.get()).join(QLatin1Char('|'));
            if (const auto action = when.constFind(path); action != when.cend())
                (*action)();
        };
    }
    void Serve(const QString &path, const QByteArray &body, int delayMs = 0) { server.Serve(path, body, delayMs); }
    // Does action as the request for path comes in.
    void When(const QString &path, const std::function<void()> &action) { when[path] = action; }
    QString Title() { return EngineView(form->WebBrowser1)->property("title").toString(); }

    // A page that runs the script action only once the test lets it
    // (LetGo(name)): from the moment it starts loading it asks the server at
    // /later/<name>, again and again, whether to go on. Its picture,
    // /picture/<name>, comes once the first question is in, so the page is
    // still loading, and the run still with it, when it starts asking.
    QByteArray Later(const QString &name, const QByteArray &action)
    {
        const QString later = "/later/" + name;
        const QString picture = "/picture/" + name;
        Serve(later, "wait");
        server.Hold(picture);
        When(later, [this, picture] { server.Release(picture); });
        return "<script>const ask = () => fetch('" + later.toUtf8() +
               "').then(answer => answer.text()).then(answer => { if (answer != 'go') throw answer; " + action +
               "; }).catch(() => setTimeout(ask, 50)); ask();</script>Added.<img src=" + picture.toUtf8() + ">";
    }
    void LetGo(const QString &name) { Serve("/later/" + name, "go"); }
    // The requests for pages the run loads (not those of Later): path and
    // engine label.
    QStringList ShownPages() const
    {
        QStringList pages;
        for (const QString &request : shown)
            if (!request.startsWith("/later/") && !request.startsWith("/picture/"))
                pages << request;
        return pages;
    }
    // Each request came after the one before it had been answered; prints the
    // time between the two.
    void ExpectEachAfterThePreviousAnswer()
    {
        for (int i = 1; i < server.requestLines.size(); ++i) {
            EXPECT_GE(server.requestedAt[i], server.answeredAt[i - 1]) << i;
            std::cout << "  " << server.requestLines[i].toStdString() << ": "
                      << server.requestedAt[i] - server.answeredAt[i - 1] << " ms after the previous answer\n";
        }
    }

    QStringList shown;             // path and engine label at each request
    QStringList windowsAtRequest;  // other windows on screen at each request
    QHash<QString, std::function<void()>> when;
    ModalDialogWatch modal;
};

// Three engines whose pages alert, ask to confirm and want to be kept, and
// prompt: each is left as soon as it has loaded and the run ends by itself.
TEST_F(MisbehavingPages, DialogsOfThePagesHoldNothingBack)
{
    ShownAlerts alerts([this] { return form->Label18->text(); });
    Serve("/cgi-bin/newurl", "<body onload=\"alert('Thank you for adding your site.')\">Added.</body>");
    // Lycos's page loads a picture, held until the page has been touched.
    Serve("/cgi-bin/spider_now.pl",
          "<script>onbeforeunload = e => { e.preventDefault(); e.returnValue = 'Stay?'; };"
          "onclick = () => document.title = 'touched';</script>Spidered.<img src=/spider.gif>"
          "<script>document.title = 'confirm: ' + confirm('Add another site?');</script>");
    server.Hold("/spider.gif");
    Serve("/addurl", "<script>onload = () => document.title = 'prompt: ' + prompt('Your name?', 'Jo');</script>Queued.");
    Tick(1);
    Tick(2);
    Tick(4);

    Click(form->SpeedButton1);
    // Lycos's page asks to be kept only once the user has touched it.
    ASSERT_TRUE(WaitUntil([this] { return Title() == "confirm: false"; }));
    EXPECT_EQ(form->Label18->text(), "Lycos");
    ASSERT_TRUE(ClickPageUntil(form->WebBrowser1, [this] { return Title() == "touched"; }));
    server.Release("/spider.gif");

    ASSERT_TRUE(WaitIdle()) << form->Label18->text().toStdString();
    ExpectIdle();
    EXPECT_EQ(alerts.texts, QStringList{"Thank you for adding your site."});
    EXPECT_EQ(alerts.moments, QStringList{"Altavista"});
    EXPECT_EQ(shown, QStringList({"/cgi-bin/newurl Altavista", "/cgi-bin/spider_now.pl Lycos", "/spider.gif Lycos",
                                  "/addurl Google"}));
    ExpectEachAfterThePreviousAnswer();
    EXPECT_EQ(Title(), "prompt: null");
    EXPECT_EQ(windowsAtRequest, QStringList({"", "", "", ""}));
    EXPECT_EQ(VisibleWindows(form.get()), QStringList());
    EXPECT_EQ(modal.closed, QStringList());
    EXPECT_TRUE(errors.isEmpty());
}

// Pages that move on by themselves at once are followed: a script as the
// page loads, to a page that takes a second and a half, and a meta refresh of
// 0 s, to one that takes three; the run stays with each engine until its last
// page has loaded. A page that moves on only later (here once the run has
// reached the next engine) is done: it is left at the next tick and never
// moves on.
TEST_F(MisbehavingPages, PagesThatMoveOnAtOnceAreFollowedOthersAreLeft)
{
    Serve("/cgi-bin/newurl", "<script>location.href = '/moved';</script>Wait.");
    Serve("/moved", "Added.", 1500);
    Serve("/cgi-bin/spider_now.pl", "<meta http-equiv=refresh content=\"0;url=/refreshed\">Wait.");
    Serve("/refreshed", "Spidered.", 3000);
    Serve("/addurl", Later("google", "location.href = '/gone-on'"));
    When("/addurl.asp", [this] { LetGo("google"); });
    Tick(1);
    Tick(2);
    Tick(4);
    Tick(5);

    Click(form->SpeedButton1);
    ASSERT_TRUE(WaitIdle()) << form->Label18->text().toStdString();
    RunEventsFor(1500);
    EXPECT_EQ(ShownPages(), QStringList({"/cgi-bin/newurl Altavista", "/moved Altavista", "/cgi-bin/spider_now.pl Lycos",
                                         "/refreshed Lycos", "/addurl Google", "/addurl.asp HotBot"}));
    EXPECT_TRUE(shown.contains("/later/google Google")) << S(shown.join(", "));
    EXPECT_EQ(form->ProgressBar1->value(), 100);
    EXPECT_TRUE(errors.isEmpty());
}

// Lycos's page loads itself again every 100 ms and keeps the browser busy; the
// run leaves it by "Next" or at the time limit. Nothing of it reaches the
// server afterwards, and the next engines' pages come in order and stay.
enum class Leave
{
    ByNext,
    ByTimeLimit
};

class LeftPage : public MisbehavingPages, public ::testing::WithParamInterface<Leave>
{
};

TEST_P(LeftPage, PageThatLoadsItselfAgainSendsNothingOnceLeft)
{
    Serve("/cgi-bin/spider_now.pl",
          "<script>setInterval(() => location.href = '/cgi-bin/spider_now.pl?again', 100);</script>Wait.");
    Tick(1);
    Tick(2);
    Tick(4);
    Tick(5);

    Click(form->SpeedButton1);
    // At Lycos, stamped, and loading itself again and again.
    ASSERT_TRUE(WaitUntil(
        [this] { return form->Label18->text() == "Lycos" && shown.count("/cgi-bin/spider_now.pl Lycos") >= 5; }));
    ASSERT_EQ(form->Run.Engine_Tick, now);
    if (GetParam() == Leave::ByNext)
        Click(form->SpeedButton2);
    else
        now += Engine_Timeout;
    ASSERT_TRUE(WaitIdle()) << form->Label18->text().toStdString();
    RunEventsFor(2500);

    const qsizetype next = shown.indexOf("/addurl Google");
    ASSERT_GE(next, 0) << S(shown.join(", "));
    EXPECT_EQ(shown.mid(next), QStringList({"/addurl Google", "/addurl.asp HotBot"}));
    EXPECT_EQ(EngineView(form->WebBrowser1)->property("url").toUrl().path(), "/addurl.asp");
    EXPECT_TRUE(errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeftPage, ::testing::Values(Leave::ByNext, Leave::ByTimeLimit),
                         [](const auto &info) { return info.param == Leave::ByNext ? "byNext" : "byTheTimeLimit"; });

// Lycos's page and Google's alert once they are let go, which happens when
// Google's page starts asking: the run has left Lycos's page by then, and
// Google's, the last, stays. Google's alert shows; Lycos's does not, then or
// later.
TEST_F(MisbehavingPages, AlertOfAPageLeftNeverShows)
{
    ShownAlerts alerts;
    Serve("/cgi-bin/spider_now.pl", Later("lycos", "alert('Thank you from Lycos.')"));
    Serve("/addurl", Later("google", "alert('Thank you from Google.')"));
    When("/later/google", [this] {
        LetGo("lycos");
        LetGo("google");
        server.Release("/picture/google");
    });
    Tick(2);
    Tick(4);

    Click(form->SpeedButton1);
    ASSERT_TRUE(WaitUntil([&] { return alerts.texts.contains("Thank you from Google."); }));
    ASSERT_TRUE(WaitIdle()) << form->Label18->text().toStdString();
    // A page out of sight may ask only once a second.
    RunEventsFor(1500);
    EXPECT_EQ(ShownPages(), QStringList({"/cgi-bin/spider_now.pl Lycos", "/addurl Google"}));
    EXPECT_TRUE(shown.contains("/later/lycos Lycos")) << S(shown.join(", "));
    EXPECT_EQ(alerts.texts, QStringList{"Thank you from Google."});
    ASSERT_NE(VisibleAlert(), nullptr);
    EXPECT_EQ(VisibleWindows(form.get()), QStringList{VisibleAlert()->windowTitle()});
    EXPECT_EQ(modal.closed, QStringList());
    EXPECT_TRUE(errors.isEmpty());
}

// Lycos's page goes back in its history as it loads, while the run is still
// with it (its picture comes only after that): it has no history, and
// Altavista's address, whose answer may not be kept, is requested once only.
TEST_F(MisbehavingPages, PageGoingBackCannotReachAnEarlierEngine)
{
    server.pages["/cgi-bin/newurl"] = {"Added.", 0, "200 OK", "Cache-Control: no-store\r\n"};
    Serve("/cgi-bin/spider_now.pl", "<script>history.back(); document.title = 'back';</script>Added.<img src=/spider.gif>");
    server.Hold("/spider.gif");
    Tick(1);
    Tick(2);
    Tick(4);

    Click(form->SpeedButton1);
    ASSERT_TRUE(WaitUntil([this] { return form->Label18->text() == "Lycos" && Title() == "back"; }));
    RunEventsFor(500);
    server.Release("/spider.gif");
    ASSERT_TRUE(WaitIdle()) << form->Label18->text().toStdString();
    RunEventsFor(500);
    EXPECT_EQ(shown, QStringList({"/cgi-bin/newurl Altavista", "/cgi-bin/spider_now.pl Lycos", "/spider.gif Lycos",
                                  "/addurl Google"}));
    EXPECT_EQ(EngineView(form->WebBrowser1)->property("url").toUrl().path(), "/addurl");
    EXPECT_TRUE(errors.isEmpty());
}

// A page that moves on for ever keeps the browser busy; the engine is left
// when its minute is up, not a millisecond before.
TEST_F(MisbehavingPages, PageThatMovesOnForEverIsLeftAtTheTimeLimit)
{
    const QByteArray again = "<meta http-equiv=refresh content=\"0;url=/again\">Wait.";
    Serve("/cgi-bin/newurl", again);
    Serve("/again", again, 50);
    Tick(1);
    Tick(2);

    Click(form->SpeedButton1);
    // Stamped by the first tick, and moving on.
    ASSERT_TRUE(WaitUntil([this] { return form->Run.Engine_Tick == now && server.requestLines.size() >= 4; }));
    EXPECT_EQ(form->Label18->text(), "Altavista");
    now += 59999;
    const qsizetype before = shown.count("/again Altavista");
    // Still moving on in its last moments, and a tick has found 59,999 ms.
    ASSERT_TRUE(WaitUntil([&] { return shown.count("/again Altavista") > before; }));
    ASSERT_TRUE(WaitTicks(1));
    EXPECT_EQ(form->Label18->text(), "Altavista");
    now += 1;
    ASSERT_TRUE(WaitUntil([this] { return shown.contains("/cgi-bin/spider_now.pl Lycos"); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(errors.isEmpty());
}

// Pages that never answer: "Next" moves on at once, "Stop" ends the run.
TEST_F(SubmitNowPage, NextAndStopButtons)
{
    server.holdAll = true;
    Tick(1);
    Tick(4);
    Tick(31);

    Click(form->SpeedButton1);
    ASSERT_TRUE(WaitUntil([&] { return server.requestLines.size() == 1; }));
    EXPECT_TRUE(server.requestLines[0].startsWith("GET /cgi-bin/newurl?ad=1&q= "));

    Click(form->SpeedButton2);
    EXPECT_EQ(form->Label18->text(), "Google");
    ASSERT_TRUE(WaitUntil([&] { return server.requestLines.size() == 2; }));
    EXPECT_TRUE(server.requestLines[1].startsWith("GET /addurl?q=&dq= "));
    ASSERT_TRUE(WaitTicks(2));  // busy pages: the ticks keep the run where it is
    EXPECT_EQ(form->Label18->text(), "Google");
    EXPECT_TRUE(form->Run.Running);

    Click(form->SpeedButton5);
    ExpectIdle();
    ASSERT_TRUE(WaitTicks(2));
    EXPECT_EQ(server.requestLines.size(), 2);
    EXPECT_TRUE(errors.isEmpty());
}

// Without the browser engine "Submit" ends at the error box; "Stop" ends the
// run, and a later "Submit" loads the page once the engine is there.
TEST_F(SubmitNowPage, MissingBrowserEngineGoesToTheErrorBox)
{
    Tick(1);
    SetBrowserEngineModule(QStringLiteral("no_such_engine.so"));
    Click(form->SpeedButton1);
    SetBrowserEngineModule({});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Unable to load the browser engine ")) << errors[0].toStdString();
    EXPECT_EQ(Views(), 0);
    EXPECT_FALSE(form->Run.Running);
    EXPECT_TRUE(form->SpeedButton5->isEnabled());

    Click(form->SpeedButton5);
    ExpectIdle();
    Click(form->SpeedButton1);
    ASSERT_TRUE(WaitUntil([&] { return server.requestLines.size() == 1; }));
    EXPECT_TRUE(server.requestLines[0].startsWith("GET /cgi-bin/newurl?ad=1&q= "));
    EXPECT_EQ(Views(), 1);
    EXPECT_EQ(TakeErrors().size(), 1);
    ASSERT_TRUE(WaitIdle());
}

// Without the browser engine every load fails, at "Submit" and at each move
// on by the time limit. The error box is modal: a loop of its own until it is
// answered. The ticks go on behind the box a tick raised, so the run moves on
// one engine per time limit and comes back to idle by itself while the box is
// still open.
TEST_F(SubmitNowPage, TicksGoOnBehindTheErrorBoxOfATick)
{
    // A minute passes at every reading of the count: each tick finds the time
    // limit of the engine it stamps reached.
    SetTickCountSource([this] { return now += Engine_Timeout; });
    Tick(1);
    Tick(2);
    Tick(4);

    QList<QMessageBox *> open;
    SetErrorBoxHandler([&](const QString &text) {
        errors << text;
        if (errors.size() == 1)
            return;  // "Submit"'s own box, answered at once
        QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
        open << &box;
        box.exec();
        open.removeOne(&box);
    });
    // Closes the boxes once the run is idle (or, should it never be, at the
    // safety net, so that the test ends), noting whether a box was still open
    // then.
    bool idleBehindABox = false;
    QDeadlineTimer safetyNet(SafetyNetMs);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        const bool idle = form->Label18->text() == "none" && form->SpeedButton1->isEnabled();
        if (open.isEmpty() || !(idle || safetyNet.hasExpired()))
            return;
        idleBehindABox = idle;
        for (QMessageBox *box : open)
            box->done(QMessageBox::Ok);
    });
    answer.start(20);

    SetBrowserEngineModule(QStringLiteral("no_such_engine.so"));
    Click(form->SpeedButton1);
    const bool ended = WaitUntil([&] { return open.isEmpty() && form->Label18->text() == "none"; }, 2 * SafetyNetMs);
    SetBrowserEngineModule({});
    ASSERT_TRUE(ended);
    EXPECT_TRUE(idleBehindABox);
    ExpectIdle();
    const QStringList shown = TakeErrors();
    EXPECT_EQ(shown.size(), 3) << S(shown.join(" | "));
    for (const QString &text : shown)
        EXPECT_TRUE(text.startsWith("Unable to load the browser engine ")) << S(text);
    EXPECT_EQ(form->Run.Queue_Pos, 3);
}

TEST_F(SubmitNowPage, SubmitWithNoEngineTickedChangesNothing)
{
    Click(form->SpeedButton1);
    ExpectIdle();
    EXPECT_EQ(Views(), 0);
    ASSERT_TRUE(WaitTicks(1));
    ExpectIdle();
    EXPECT_TRUE(server.requestLines.isEmpty());
}

}  // namespace
