#include <gtest/gtest.h>

#include <QString>
#include <climits>
#include <string>
#include <vector>

#include "common/QtPrinters.h"
#include "engines/SubmitRun.h"
#include "platform/Exception.h"
#include "platform/TickCount.h"
#include "platform/WebBrowser.h"

namespace {

// Everything the run does to the browser and the page, in order.
using Log = std::vector<std::string>;

class FakeBrowser : public WebBrowser
{
public:
    explicit FakeBrowser(Log &log) : log_(log) {}
    void Navigate(const QString &address) override
    {
        log_.push_back("Navigate " + S(address));
        if (failNavigate)
            throw Exception(QStringLiteral("navigate failed"));
    }
    void Stop() override
    {
        log_.push_back("browser Stop");
        if (failStop)
            throw Exception(QStringLiteral("stop failed"));
    }
    bool Busy() const override
    {
        ++busyReads;
        if (failBusy)
            throw Exception(QStringLiteral("busy failed"));
        return busy;
    }
    bool busy = true;
    mutable int busyReads = 0;
    bool failNavigate = false, failStop = false, failBusy = false;

private:
    Log &log_;
};

class FakeView : public RunView
{
public:
    explicit FakeView(Log &log) : log_(log) {}
    void ShowEngine(const QString &t) override { log_.push_back("Engine " + S(t)); engine = t; }
    void ShowSeconds(const QString &t) override { log_.push_back("Seconds " + S(t)); seconds = t; }
    void ShowMinutes(const QString &t) override { log_.push_back("Minutes " + S(t)); minutes = t; }
    void ShowHours(const QString &t) override { log_.push_back("Hours " + S(t)); hours = t; }
    void EnableSubmit(bool on) override { log_.push_back(on ? "Submit on" : "Submit off"); }
    void EnableStop(bool on) override { log_.push_back(on ? "Stop on" : "Stop off"); }
    void EnableNext(bool on) override { log_.push_back(on ? "Next on" : "Next off"); }
    // Takes whatever it is given: keeping the bar in its range is the run's part.
    void SetProgress(int p) override { bar = p; }
    int Progress() const override { return bar; }
    void ShowPercent(const QString &t) override { percent = t; }

    QString engine = "none", seconds = ": 00 ", minutes = ": 00", hours = "00", percent = "0 %";
    int bar = 0;

private:
    Log &log_;
};

class SubmitRunTest : public ::testing::Test
{
protected:
    SubmitRunTest()
    {
        SetTickCountSource([this] { return now; });
        for (int n = 1; n <= EngineCount; ++n) {
            engines[n].Name = QStringLiteral("E%1").arg(n);
            engines[n].SubmitURL = QStringLiteral("http://e%1.test/add?x=a b").arg(n);
        }
        state.Queue_Pos = 1;  // idle, as after start-up
    }
    ~SubmitRunTest() override { SetTickCountSource({}); }

    void Select(std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            engines[n].Selected = true;
    }
    // Ticks `count` times, the clock 1000 ms further before each.
    void TickEverySecond(int count)
    {
        for (int i = 0; i < count; ++i) {
            now += 1000;
            run.Tick();
        }
    }
    bool Logged(const std::string &entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    std::vector<std::string> Navigations() const
    {
        std::vector<std::string> out;
        for (const auto &e : log)
            if (e.rfind("Navigate ", 0) == 0)
                out.push_back(e.substr(9));
        return out;
    }

    uint32_t now = 5000;
    Log log;
    RunState state;
    EngineTable engines;
    FakeBrowser browser{log};
    FakeView view{log};
    SubmitRun run{state, engines, browser, view};
};

TEST_F(SubmitRunTest, SubmitQueuesSelectedEnginesAscendingAndLoadsTheFirst)
{
    Select({30, 7, 2});
    state.Seconds = 12;
    state.Minutes = 3;
    state.Hours = 1;
    state.Clock_Tick = 777;
    state.Engine_Tick = 888;

    run.Submit();

    EXPECT_EQ(state.Queue_Count, 3);
    EXPECT_EQ(state.Queue[1], 2);
    EXPECT_EQ(state.Queue[2], 7);
    EXPECT_EQ(state.Queue[3], 30);
    EXPECT_EQ(state.Queue_Pos, 1);
    EXPECT_TRUE(state.Running);
    EXPECT_EQ(state.Seconds + state.Minutes + state.Hours, 0);
    EXPECT_EQ(state.Clock_Tick, 0u);
    EXPECT_EQ(state.Engine_Tick, 0u);
    EXPECT_EQ(log, (Log{"Stop on", "Submit off", "Next on", "Engine E2", "Navigate http://e2.test/add?x=a b"}));
    // The clock labels keep their old values until the first tick.
    EXPECT_EQ(view.seconds, ": 00 ");
}

TEST_F(SubmitRunTest, SubmitWithNothingSelectedChangesNothingVisible)
{
    state.Hours = 2;
    run.Submit();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(state.Queue_Count, 0);
    EXPECT_EQ(state.Queue_Pos, 1);
    EXPECT_EQ(state.Hours, 0);
}

TEST_F(SubmitRunTest, OneQueuedEngineNeverEnablesNextAndEndsAtItsTimeLimit)
{
    Select({12});
    run.Submit();
    TickEverySecond(60);  // stamped at the first tick: 59,000 ms so far
    EXPECT_TRUE(state.Running);
    TickEverySecond(1);
    EXPECT_FALSE(state.Running);
    EXPECT_FALSE(Logged("Next on"));
    EXPECT_EQ(view.engine, "none");
    EXPECT_EQ(log.back(), "Submit on");
    // The finish leaves the last page loading.
    EXPECT_FALSE(Logged("browser Stop"));
}

// Ticks that find the browser idle move on at once; an engine reached that
// way is stamped at the same tick.
TEST_F(SubmitRunTest, TicksThatFindTheBrowserIdleMoveOnAtOnce)
{
    Select({1, 5, 9});
    browser.busy = false;
    run.Submit();

    TickEverySecond(1);
    EXPECT_EQ(state.Queue_Pos, 2);
    EXPECT_EQ(state.Engine_Tick, now);
    TickEverySecond(1);
    EXPECT_EQ(state.Queue_Pos, 3);
    EXPECT_TRUE(state.Running);
    TickEverySecond(1);
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(Navigations(), (std::vector<std::string>{"http://e1.test/add?x=a b", "http://e5.test/add?x=a b",
                                                        "http://e9.test/add?x=a b"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "browser Stop"), 2);  // before each move on only
}

// The browser is asked whether it is busy once per tick of a running run,
// and never while the run is idle: after start-up, after the end of a run,
// after "Stop" and after a start whose first load failed.
TEST_F(SubmitRunTest, BusyIsReadOnlyWhileRunning)
{
    TickEverySecond(70);  // idle since start-up, the limit's finish included
    EXPECT_EQ(browser.busyReads, 0);

    Select({1, 2});
    run.Submit();
    TickEverySecond(3);
    EXPECT_EQ(browser.busyReads, 3);
    browser.busy = false;
    TickEverySecond(2);  // moves on, then ends the run
    ASSERT_FALSE(state.Running);
    EXPECT_EQ(browser.busyReads, 5);
    TickEverySecond(70);
    EXPECT_EQ(browser.busyReads, 5);

    browser.busy = true;
    run.Submit();
    TickEverySecond(1);
    run.Stop();
    TickEverySecond(70);
    EXPECT_EQ(browser.busyReads, 6);

    browser.failNavigate = true;
    EXPECT_THROW(run.Submit(), Exception);
    browser.failNavigate = false;
    TickEverySecond(130);  // moved on by the limit only, twice
    EXPECT_EQ(view.engine, "none");
    EXPECT_EQ(browser.busyReads, 6);
}

// Elapsed times are the count minus the mark modulo 2^32: the engine's limit
// and the run clock hold across the wrap and for marks of 2^31 and above.
struct LimitCase
{
    const char *name;
    uint32_t mark;
    uint32_t elapsed;
    bool movesOn;
    const char *minutes;
    const char *seconds;
};

class EngineLimit : public SubmitRunTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(EngineLimit, MovesOnAtSixtyThousandMillisecondsNotBefore)
{
    const LimitCase &c = GetParam();
    Select({3, 4});
    now = c.mark;
    run.Submit();
    run.Tick();  // stamps the engine and the clock
    ASSERT_EQ(state.Engine_Tick, c.mark);
    now = c.mark + c.elapsed;
    run.Tick();
    EXPECT_EQ(state.Queue_Pos, c.movesOn ? 2 : 1);
    EXPECT_EQ(view.minutes, c.minutes);
    EXPECT_EQ(view.seconds, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, EngineLimit,
    ::testing::Values(LimitCase{"plain_59999", 1000, 59999, false, ": 00", ": 59"},
                      LimitCase{"plain_60000", 1000, 60000, true, ": 01", ": 00"},
                      LimitCase{"beforeWrap_59999", 0xFFFFFFFFu - 2000, 59999, false, ": 00", ": 59"},
                      LimitCase{"beforeWrap_60000", 0xFFFFFFFFu - 2000, 60000, true, ": 01", ": 00"},
                      LimitCase{"lastCount_60000", 0xFFFFFFFFu, 60000, true, ": 01", ": 00"},
                      LimitCase{"twoPow31_59999", 0x80000000u, 59999, false, ": 00", ": 59"},
                      LimitCase{"twoPow31_60000", 0x80000000u, 60000, true, ": 01", ": 00"},
                      LimitCase{"above2Pow31_60000", 0xC0000000u, 60000, true, ": 01", ": 00"},
                      LimitCase{"almostAWholeWrap", 1000, 0xFFFFFFFFu, true, ": 01", ": 00"}),
    [](const auto &info) { return std::string(info.param.name); });

// The clock labels: ": %2.2d" for seconds and minutes, "%2.2d" for hours.
struct ClockCase
{
    const char *name;
    int32_t hours, minutes;
    uint32_t sinceMinuteStart;
    const char *hoursLabel, *minutesLabel, *secondsLabel;
};

class ClockLabels : public SubmitRunTest, public ::testing::WithParamInterface<ClockCase>
{
};

TEST_P(ClockLabels, ShowTheRunClock)
{
    const ClockCase &c = GetParam();
    Select({1, 2});
    run.Submit();
    state.Hours = c.hours;
    state.Minutes = c.minutes;
    state.Clock_Tick = now - c.sinceMinuteStart;
    run.Tick();
    EXPECT_EQ(view.hours, c.hoursLabel);
    EXPECT_EQ(view.minutes, c.minutesLabel);
    EXPECT_EQ(view.seconds, c.secondsLabel);
    // Seconds, then minutes, then hours.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3].substr(0, 7), "Seconds");
    EXPECT_EQ(log[log.size() - 2].substr(0, 7), "Minutes");
    EXPECT_EQ(log[log.size() - 1].substr(0, 5), "Hours");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ClockLabels,
    ::testing::Values(ClockCase{"sevenSeconds", 0, 0, 7000, "00", ": 00", ": 07"},
                      ClockCase{"twelveMinutes", 0, 12, 34999, "00", ": 12", ": 34"},
                      ClockCase{"lastSecondOfAnHour", 3, 59, 59999, "03", ": 59", ": 59"},
                      // The hour rolls over with the minute.
                      ClockCase{"hourRollsOver", 5, 59, 60000, "06", ": 00", ": 00"},
                      ClockCase{"hundredHours", 99, 59, 61000, "100", ": 00", ": 00"},
                      // More than a minute between two ticks: one minute only.
                      ClockCase{"twoMinutesBetweenTicks", 0, 0, 150000, "00", ": 01", ": 00"}),
    [](const auto &info) { return std::string(info.param.name); });

// The clock starts at the first tick; the new minute is stamped only at the
// tick after the roll-over, so a shown minute spans 61 ticks.
TEST_F(SubmitRunTest, AMinuteOfTheRunClockSpansSixtyOneTicks)
{
    Select({1, 2, 3, 4});  // busy pages: each engine lasts about a minute
    now = 0xFFFF0000u;     // and the count wraps on the way
    run.Submit();
    std::vector<std::string> shown;
    for (int i = 0; i < 125; ++i) {
        TickEverySecond(1);
        shown.push_back(S(view.hours + view.minutes + view.seconds));
    }
    EXPECT_EQ(shown[0], "00: 00: 00");
    EXPECT_EQ(shown[59], "00: 00: 59");
    EXPECT_EQ(shown[60], "00: 01: 00");
    EXPECT_EQ(shown[61], "00: 01: 00");
    EXPECT_EQ(shown[62], "00: 01: 01");
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string &s) { return s.rfind("00: 01", 0) == 0; }),
              61);
    EXPECT_TRUE(state.Running);
}

TEST_F(SubmitRunTest, SeveralNextPressesWithinOneSecondMoveOnOneEngineEach)
{
    Select({2, 4, 6, 8});
    run.Submit();
    log.clear();
    for (int i = 0; i < 5; ++i)
        run.Next();
    EXPECT_EQ(state.Queue_Pos, 4);
    EXPECT_EQ(log, (Log{"browser Stop", "Engine E4", "Navigate http://e4.test/add?x=a b",  //
                        "browser Stop", "Engine E6", "Navigate http://e6.test/add?x=a b",  //
                        "browser Stop", "Engine E8", "Navigate http://e8.test/add?x=a b"}));
    EXPECT_EQ(state.Engine_Tick, 0u);  // the new engine is stamped by the next tick
    EXPECT_TRUE(state.Running);

    // "Next" itself changes no button; the next tick disables it at the last engine.
    log.clear();
    run.Tick();
    EXPECT_EQ(log.back(), "Next off");
    EXPECT_EQ(state.Engine_Tick, now);
}

TEST_F(SubmitRunTest, StopEndsTheRunAndLeavesClockBarAndPage)
{
    Select({1, 2, 3});
    run.Submit();
    TickEverySecond(5);
    run.ProgressChange(40, 100);
    const uint32_t stamp = state.Engine_Tick;
    log.clear();

    run.Stop();

    EXPECT_EQ(log, (Log{"Stop off", "Next off", "Submit on", "browser Stop", "Engine none"}));
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(state.Queue_Pos, 3);
    EXPECT_EQ(state.Engine_Tick, stamp);
    EXPECT_EQ(view.seconds, ": 04");
    EXPECT_EQ(view.bar, 40);

    // Idle ticks show no clock; the clock labels keep the run's last values.
    log.clear();
    TickEverySecond(3);
    EXPECT_EQ(log, (Log{"Next off", "Next off", "Next off"}));
    EXPECT_EQ(view.seconds, ": 04");
}

// While idle the engine's limit still applies: the finish runs again about
// once a minute (every 61 ticks) and shows nothing new.
TEST_F(SubmitRunTest, IdleTimerRepeatsTheFinishEverySixtyOneTicks)
{
    std::vector<int> finishes;
    for (int i = 1; i <= 200; ++i) {
        log.clear();
        TickEverySecond(1);
        if (Logged("Engine none"))
            finishes.push_back(i);
        for (const auto &e : log)
            EXPECT_TRUE(e == "Engine none" || e == "Stop off" || e == "Submit on" || e == "Next off") << e;
    }
    EXPECT_EQ(finishes, (std::vector<int>{61, 122, 183}));
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(state.Queue_Pos, state.Queue_Count);
}

TEST_F(SubmitRunTest, TheNextRunZeroesTheClock)
{
    Select({1});
    run.Submit();
    TickEverySecond(61);  // ends at its limit
    ASSERT_FALSE(state.Running);
    ASSERT_EQ(view.minutes, ": 01");
    TickEverySecond(10);  // counting on unseen
    run.Submit();
    EXPECT_EQ(view.minutes, ": 01");
    TickEverySecond(1);
    EXPECT_EQ(S(view.hours + view.minutes + view.seconds), "00: 00: 00");
}

// A failure of the browser ends the operation where it happened.
TEST_F(SubmitRunTest, FailingNavigateAtSubmitLeavesTheRunDrivenByTheLimitOnly)
{
    Select({1, 2});
    browser.failNavigate = true;
    EXPECT_THROW(run.Submit(), Exception);
    EXPECT_EQ(log, (Log{"Stop on", "Submit off", "Next on", "Engine E1", "Navigate http://e1.test/add?x=a b"}));
    EXPECT_FALSE(state.Running);

    browser.failNavigate = false;
    browser.busy = false;  // not looked at: the run is not running
    log.clear();
    TickEverySecond(60);
    EXPECT_EQ(state.Queue_Pos, 1);
    EXPECT_FALSE(Logged("Seconds : 00"));  // the clock labels stay still
    TickEverySecond(1);
    EXPECT_EQ(state.Queue_Pos, 2);
    EXPECT_EQ(view.engine, "E2");
}

TEST_F(SubmitRunTest, FailingStopInAMoveOnKeepsThePosition)
{
    Select({1, 2});
    run.Submit();
    browser.busy = false;
    browser.failStop = true;
    now += 1000;
    EXPECT_THROW(run.Tick(), Exception);
    EXPECT_EQ(state.Queue_Pos, 1);
    EXPECT_EQ(view.engine, "E1");
    EXPECT_EQ(state.Engine_Tick, 0u);  // the rest of the tick is skipped
    EXPECT_TRUE(state.Running);
}

TEST_F(SubmitRunTest, FailingNavigateInAMoveOnHasMovedAlready)
{
    Select({1, 2, 3});
    run.Submit();
    browser.failNavigate = true;
    EXPECT_THROW(run.Next(), Exception);
    EXPECT_EQ(state.Queue_Pos, 2);
    EXPECT_EQ(view.engine, "E2");
    EXPECT_TRUE(state.Running);

    // The following ticks go on with the run.
    browser.failNavigate = false;
    browser.busy = false;
    TickEverySecond(1);
    EXPECT_EQ(state.Queue_Pos, 3);
}

TEST_F(SubmitRunTest, FailingBusyReadSkipsTheRestOfTheTick)
{
    Select({1, 2});
    run.Submit();
    browser.failBusy = true;
    now += 1000;
    EXPECT_THROW(run.Tick(), Exception);
    EXPECT_EQ(state.Engine_Tick, 0u);
    EXPECT_EQ(view.seconds, ": 00");  // steps before the read are done
}

struct ProgressCase
{
    const char *name;
    int32_t progress, progressMax;
    int expectBar;
    const char *expectLabel;  // null: the label is not touched
};

class Progress : public SubmitRunTest, public ::testing::WithParamInterface<ProgressCase>
{
};

TEST_P(Progress, SetsBarAndPercentage)
{
    const ProgressCase &c = GetParam();
    view.bar = 40;
    view.percent = "untouched";
    run.ProgressChange(c.progress, c.progressMax);
    EXPECT_EQ(view.bar, c.expectBar);
    EXPECT_EQ(view.percent, c.expectLabel ? c.expectLabel : "untouched");
    EXPECT_TRUE(log.empty());  // nothing else, and never an error
}

INSTANTIATE_TEST_SUITE_P(
    Events, Progress,
    ::testing::Values(ProgressCase{"oneThird", 1, 3, 33, "33 %"},
                      ProgressCase{"quarter", 50, 200, 25, "25 %"},
                      ProgressCase{"largeCounts", 30000000, 30000000, 100, "100 %"},
                      ProgressCase{"largestCounts", INT_MAX, INT_MAX, 100, "100 %"},
                      ProgressCase{"zero", 0, 100, 0, "0 %"},
                      ProgressCase{"noPosition", -1, 100, 40, nullptr},
                      ProgressCase{"noPositionNoMax", -1, 0, 40, nullptr},
                      ProgressCase{"maxZero", 30, 0, 40, "40 %"},
                      ProgressCase{"full", 100, 100, 100, "100 %"},
                      ProgressCase{"bothNegative", -50, -100, 50, "50 %"},
                      // Positions outside the bar's 0 to 100 leave it where it was.
                      ProgressCase{"justBeyondTheBar", 101, 100, 40, "40 %"},
                      ProgressCase{"beyondTheBar", 150, 100, 40, "40 %"},
                      ProgressCase{"negative", -5, 100, 40, "40 %"},
                      ProgressCase{"negativeMax", 5, -100, 40, "40 %"},
                      ProgressCase{"beyondInt", INT_MAX, 1, 40, "40 %"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SubmitRunTest, ProgressOfAPageLeftLoadingStillMovesTheBar)
{
    Select({1});
    run.Submit();
    TickEverySecond(61);
    ASSERT_FALSE(state.Running);
    run.ProgressChange(7, 10);
    EXPECT_EQ(view.percent, "70 %");
}

}  // namespace
