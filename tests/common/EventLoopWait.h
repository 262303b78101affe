#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

// How long a wait for an event may last before the test fails. A healthy
// run never comes near it, however busy the machine: it only keeps a test
// whose event never comes from holding up the run.
constexpr int SafetyNetMs = 60000;

// Waits until condition holds, at most ms milliseconds; true if it held.
// Unlike QTest::qWaitFor, which sleeps between rounds of events, a real event
// loop runs meanwhile, so the browser engine's many small steps go at full
// speed.
inline bool WaitUntil(const std::function<bool()> &condition, int ms = SafetyNetMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

// Lets events run for ms milliseconds: a chance for something that must not
// happen to show before the test looks. A slow machine can only make it miss
// such a fault, never fail a program that behaves.
inline void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
