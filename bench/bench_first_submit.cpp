// What the first "Submit" costs for making the browser engine, against a later
// "Submit" in the same process, and the process's memory before and after.
// Each figure is one press: the engine is made only once per process.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>

#include "engines/Catalogue.h"
#include "forms/AppStyle.h"
#include "forms/Unit1.h"
#include "platform/ErrorBox.h"

namespace {

void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double RssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

TForm1 *TheForm()
{
    static TForm1 *form = [] {
        auto *f = new TForm1;
        f->show();
        f->PageControl1->setCurrentWidget(f->TabSheet4);
        f->CheckBox2->setChecked(true);
        Engines[2].Selected = true;
        return f;
    }();
    return form;
}

// The press itself: how long the window is held up.
void BM_Submit(benchmark::State &state)
{
    TForm1 *form = TheForm();
    Wait(200);
    const double before = RssKiB();
    for (auto _ : state)
        form->SpeedButton1Click();
    // Let the engine start its processes and load the page before measuring.
    Wait(3000);
    state.counters["rss_before_MiB"] = before / 1024;
    state.counters["rss_after_MiB"] = RssKiB() / 1024;
    form->SpeedButton5Click();
}

}  // namespace

BENCHMARK(BM_Submit)->Name("FirstSubmit")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit)->Name("LaterSubmit")->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    ApplyAppStyle(app);
    // Nothing leaves the machine: every engine is sent to a closed local port.
    HostOverride hosts(SameHostForAll(QStringLiteral("127.0.0.1:9")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
