#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

// Waits until condition holds, at most ms milliseconds; true if it held.
// Unlike QTest::qWaitFor, which sleeps between rounds of events, a real event
// loop runs meanwhile, so the browser engine's many small steps go at full
// speed.
inline bool WaitUntil(const std::function<bool()> &condition, int ms)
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

// Lets events run for ms milliseconds.
inline void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
