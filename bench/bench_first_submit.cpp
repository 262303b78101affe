// What the first "Submit" costs for loading the browser engine's module and
// making the view, against a later "Submit" in the same process, and the
// process's memory before and after. Each figure is one press: the engine is
// loaded only once per process. The program's module must sit beside this
// benchmark (the build puts it there).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "engines/Catalogue.h"
#include "forms/Unit1.h"
#include "WindowBench.h"

namespace {

TForm1 *TheForm()
{
    static TForm1 *form = [] {
        auto *f = new TForm1;
        f->show();
        f->PageControl1->setCurrentWidget(f->TabSheet4);
        f->CheckBox2->setChecked(true);
        f->Engines[2].Selected = true;
        // Nothing leaves the machine: every engine is sent to a closed local port.
        f->Hosts = SameHostForAll(QStringLiteral("127.0.0.1:9"));
        return f;
    }();
    return form;
}

// The press itself: how long the window is held up. "page_ms" is the time
// from the press until the page has loaded (the bar at 100 %; the address is
// a closed local port, so the page is the engine's error page).
void BM_Submit(benchmark::State &state)
{
    TForm1 *form = TheForm();
    Wait(200);
    form->ProgressBar1->setValue(0);
    form->Label44->setText(QStringLiteral("0 %"));
    const double before = RssKiB();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        form->SpeedButton1Click();
    while (form->Label44->text() != QLatin1String("100 %") && clock.elapsed() < 20000)
        Wait(2);
    state.counters["page_ms"] = double(clock.elapsed());
    // Let the engine settle before measuring.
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
    return RunWindowBenchmarks(argc, argv, [] { delete TheForm(); });
}
