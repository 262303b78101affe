#include "engines/SubmitRun.h"

#include "platform/TickCount.h"
#include "platform/WebBrowser.h"

namespace {
// Elapsed milliseconds since a mark: modulo 2^32, right across the wrap.
uint32_t Since(uint32_t mark)
{
    return GetTickCount() - mark;
}
}

SubmitRun::SubmitRun(RunState &state, const EngineTable &engines, WebBrowser &browser, RunView &view)
    : s_(state), engines_(engines), browser_(browser), view_(view)
{
}

void SubmitRun::Submit()
{
    s_.Engine_Tick = 0;
    s_.Seconds = 0;
    s_.Minutes = 0;
    s_.Hours = 0;
    s_.Clock_Tick = 0;
    s_.Queue_Count = 0;
    for (int n = 1; n <= EngineCount; ++n) {
        if (engines_[n].Selected) {
            ++s_.Queue_Count;
            s_.Queue[s_.Queue_Count] = n;
        }
    }
    s_.Queue_Pos = 1;
    if (s_.Queue_Count == 0)
        return;
    view_.EnableStop(true);
    view_.EnableSubmit(false);
    if (s_.Queue_Count > 1)
        view_.EnableNext(true);
    Submit_Now(s_.Queue[s_.Queue_Pos]);
    s_.Running = true;
}

void SubmitRun::Submit_Now(int engine)
{
    view_.ShowEngine(engines_[engine].Name);
    browser_.Navigate(engines_[engine].SubmitURL);
}

void SubmitRun::Next()
{
    if (s_.Queue_Pos < s_.Queue_Count)
        MoveOn();
}

void SubmitRun::Stop()
{
    view_.EnableStop(false);
    view_.EnableNext(false);
    view_.EnableSubmit(true);
    browser_.Stop();
    s_.Queue_Pos = s_.Queue_Count;
    view_.ShowEngine(QStringLiteral("none"));
    s_.Running = false;
}

void SubmitRun::Tick()
{
    // The run clock counts also while idle, unseen; "Submit" zeroes it. A new
    // minute is stamped only at the tick after the roll-over.
    if (s_.Clock_Tick == 0)
        s_.Clock_Tick = GetTickCount();
    s_.Seconds = static_cast<int32_t>(Since(s_.Clock_Tick) / 1000);
    if (s_.Seconds >= 60) {
        s_.Seconds = 0;
        ++s_.Minutes;
        s_.Clock_Tick = 0;
    }
    if (s_.Minutes >= 60) {
        s_.Minutes = 0;
        ++s_.Hours;
    }

    if (s_.Running) {
        view_.ShowSeconds(QString::asprintf(": %2.2d", s_.Seconds));
        view_.ShowMinutes(QString::asprintf(": %2.2d", s_.Minutes));
        view_.ShowHours(QString::asprintf("%2.2d", s_.Hours));
    }

    if (s_.Queue_Pos == s_.Queue_Count)
        view_.EnableNext(false);

    if (s_.Running && !browser_.Busy())
        Advance();

    if (s_.Engine_Tick == 0)
        s_.Engine_Tick = GetTickCount();

    // Deliberately not limited to a running run: a load left over from a
    // failed start is still moved on, and while idle this only repeats the
    // finish, which shows nothing new.
    if (Since(s_.Engine_Tick) >= Engine_Timeout)
        Advance();
}

void SubmitRun::Advance()
{
    if (s_.Queue_Pos < s_.Queue_Count)
        MoveOn();
    else
        Finish();
}

void SubmitRun::MoveOn()
{
    s_.Engine_Tick = 0;
    browser_.Stop();
    ++s_.Queue_Pos;
    Submit_Now(s_.Queue[s_.Queue_Pos]);
}

void SubmitRun::Finish()
{
    // The browser is not stopped: the last page goes on loading and stays.
    s_.Engine_Tick = 0;
    s_.Queue_Pos = s_.Queue_Count;
    view_.ShowEngine(QStringLiteral("none"));
    view_.EnableStop(false);
    view_.EnableSubmit(true);
    s_.Running = false;
}

void SubmitRun::ProgressChange(int32_t Progress, int32_t ProgressMax)
{
    if (Progress == -1)
        return;
    // 64 bits: Progress * 100 does not fit 32 for large counts. With no
    // maximum, or a position outside the bar's range, the bar stays.
    if (ProgressMax != 0) {
        const int64_t position = int64_t(Progress) * 100 / ProgressMax;
        if (position >= 0 && position <= 100)
            view_.SetProgress(static_cast<int>(position));
    }
    view_.ShowPercent(QString::number(view_.Progress()) + QStringLiteral(" %"));
}
