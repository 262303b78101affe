#pragma once

#include <QString>
#include <cstdint>

#include "engines/RunState.h"
#include "engines/SearchEngine.h"

class WebBrowser;

// What the run shows on the "Submit Now!" page: the engine label, the three
// clock labels, the three buttons, the progress bar and its percentage label.
class RunView
{
public:
    virtual ~RunView() = default;
    virtual void ShowEngine(const QString &text) = 0;
    virtual void ShowSeconds(const QString &text) = 0;
    virtual void ShowMinutes(const QString &text) = 0;
    virtual void ShowHours(const QString &text) = 0;
    virtual void EnableSubmit(bool enabled) = 0;
    virtual void EnableStop(bool enabled) = 0;
    virtual void EnableNext(bool enabled) = 0;
    // A position from 0 to 100 (the bar's range).
    virtual void SetProgress(int position) = 0;
    virtual int Progress() const = 0;
    virtual void ShowPercent(const QString &text) = 0;
};

// Time an engine's page may take before the run moves on, in milliseconds.
constexpr uint32_t Engine_Timeout = 60000;

// The submit run: loads the selected engines' addresses one after another,
// moved on by the timer, "Next" and "Stop". Works on the run state
// and engine table it is given; times come from GetTickCount().
// A failure of the browser ends the operation where it happened, with an
// Exception; what was done before stays done.
class SubmitRun
{
public:
    SubmitRun(RunState &state, const EngineTable &engines, WebBrowser &browser, RunView &view);

    // "Submit", once the full name is formed and the addresses rebuilt:
    // queues the selected engines and loads the first. Nothing changes on
    // screen when no engine is selected.
    void Submit();
    // "Next": moves on at once, when an engine is left.
    void Next();
    // "Stop": ends the run; the clock, the bar and the page stay.
    void Stop();
    // One tick of the 1000 ms timer: clock, display, moving on, time limit.
    void Tick();
    // Shows the engine's name and loads its address.
    void Submit_Now(int engine);
    // The browser's progress; errors here are swallowed, never reported.
    void ProgressChange(int32_t Progress, int32_t ProgressMax);

private:
    void Advance();
    void MoveOn();
    void Finish();

    RunState &s_;
    const EngineTable &engines_;
    WebBrowser &browser_;
    RunView &view_;
};
