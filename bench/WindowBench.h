#pragma once

// What the benchmarks that open windows share: a wait that keeps the event
// loop turning, the process's resident memory, and a main that runs them in
// the program's own application object.

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>

#include "forms/AppStyle.h"
#include "platform/gui/ErrorBox.h"

inline void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline double RssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

// Runs the benchmarks; `cleanUp` then deletes what holds the browser engine,
// which must go before the application object.
inline int RunWindowBenchmarks(int argc, char **argv, const std::function<void()> &cleanUp)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    ApplyAppStyle(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanUp();
    return 0;
}
