// A whole run of all 32 engines against a server on this machine that answers
// at once, six times in one process: how long each run takes from "Submit"
// until the run is idle again, and the process's memory after each. A run
// moves on at the first timer tick that finds the page done, so its length
// is about one second per engine when pages are left as soon as they are
// done. The program's module must sit beside this benchmark (the build puts
// it there).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "common/LocalHttpServer.h"
#include "engines/Catalogue.h"
#include "forms/Unit1.h"
#include "WindowBench.h"

namespace {

struct Setting
{
    LocalHttpServer server;
    TForm1 form;
    Setting()
    {
        form.show();
        form.PageControl1->setCurrentWidget(form.TabSheet4);
        form.Hosts = SameHostForAll(server.Host());
        for (int n = 1; n <= EngineCount; ++n) {
            form.EngineBox(n)->setChecked(true);
            form.Engines[n].Selected = true;
        }
    }
};

Setting *TheSetting()
{
    static Setting *setting = new Setting;
    return setting;
}

void BM_WholeRun(benchmark::State &state)
{
    Setting *s = TheSetting();
    for (auto _ : state) {
        // Each run starts just after a timer tick, as a press by hand does on
        // average half a second after one.
        s->server.requestLines.clear();
        QElapsedTimer clock;
        clock.start();
        s->form.SpeedButton1Click();
        while (s->form.Run.Running && clock.elapsed() < 300000)
            Wait(5);
        const double seconds = clock.elapsed() / 1000.0;
        state.SetIterationTime(seconds);
        state.counters["run_s"] = seconds;
        state.counters["requests"] = double(s->server.requestLines.size());
    }
    Wait(2000);
    state.counters["rss_MiB"] = RssKiB() / 1024;
}

}  // namespace

BENCHMARK(BM_WholeRun)->Name("WholeRun32Engines")->Iterations(1)->Repetitions(6)->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    return RunWindowBenchmarks(argc, argv, [] { delete TheSetting(); });
}
