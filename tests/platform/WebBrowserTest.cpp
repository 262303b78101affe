#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "common/LocalHttpServer.h"
#include "platform/BrowserEngine.h"
#include "platform/ErrorBox.h"
#include "platform/WebBrowser.h"

namespace {

struct UrlCase
{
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
        UrlCase{"http://h.test/a?t=%26%23%25%2B&u=1", "http://h.test/a?t=%26%23%25%2B&u=1"},
        UrlCase{"http://h.test/a?t=caf%C3%A9%0D%0Ax", "http://h.test/a?t=caf%C3%A9%0D%0Ax"},
        // Blanks of the fixed pieces go as a browser sends them.
        UrlCase{"http://h.test/AddUrl/AddingURL?url=&CAT=Add/Update Site&sv=AD",
                "http://h.test/AddUrl/AddingURL?url=&CAT=Add/Update%20Site&sv=AD"},
        UrlCase{"http://h.test/n/add.cgi?Contact Name=%20&Contact Email=",
                "http://h.test/n/add.cgi?Contact%20Name=%20&Contact%20Email="},
        UrlCase{"http://h.test/cgi-bin/addurl?NEWURL=&Submit=Add+URL&x=Submit!",
                "http://h.test/cgi-bin/addurl?NEWURL=&Submit=Add+URL&x=Submit!"},
        UrlCase{"http://h.test//cgi-bin/addurl.cgi?Email=", "http://h.test//cgi-bin/addurl.cgi?Email="},
        UrlCase{"http://h.test?url=x", "http://h.test?url=x"},
        UrlCase{"http://127.0.0.1:8080/a.asp?p=http://127.0.0.1:8080/b.asp&q=1",
                "http://127.0.0.1:8080/a.asp?p=http://127.0.0.1:8080/b.asp&q=1"}));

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
    bool WaitIdle(int ms = 15000)
    {
        return QTest::qWaitFor([this] { return !browser.Busy(); }, ms);
    }
    bool WaitRequests(int count, int ms = 15000)
    {
        return QTest::qWaitFor([&] { return server.requestLines.size() >= count; }, ms);
    }
    // The engine's view inside the place, once made (the test knows the
    // engine only by name, like the program).
    QWidget *View() const
    {
        for (QWidget *child : place.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->inherits("QWebEngineView"))
                return child;
        return nullptr;
    }
    QUrl ShownUrl() const { return View()->property("url").toUrl(); }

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
    QTest::qWait(300);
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
    EXPECT_TRUE(WaitIdle(5000));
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
    QTest::qWait(1000);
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
    QTest::qWait(1000);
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

TEST_F(WebEngineBrowserTest, StopLeavesTheProgressWhereTheLoadGotTo)
{
    browser.Navigate(Address("/slow1"));
    ASSERT_TRUE(WaitRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.empty(); }, 5000));
    const auto before = progress;
    browser.Stop();
    QTest::qWait(700);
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
