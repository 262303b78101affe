// How long a page that moves on by itself at once leaves the browser engine
// idle between the end of one load and the start of the next: the time the
// browser must wait after a load before it may call the page done. Each kind
// of page is loaded `Rounds` times from a server on this machine; "gap_max_ms"
// is the longest such gap seen, "gap_mean_ms" the mean, "joined" how many
// times the next load started before the first had ended (no gap at all).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "common/LocalHttpServer.h"
#include "platform/gui/BrowserEngine.h"
#include "WindowBench.h"

namespace {

constexpr int Rounds = 50;

struct Setting
{
    LocalHttpServer server;
    QWidget place;
    std::unique_ptr<BrowserEngineView> view;
    Setting()
    {
        place.resize(417, 195);
        place.show();
        server.Serve("/meta", "<meta http-equiv=refresh content=\"0;url=/next\">Wait.");
        server.Serve("/inline", "<script>location.href = '/next';</script>Wait.");
        server.Serve("/onload", "<script>onload = () => location.href = '/next';</script>Wait.");
        server.Serve("/timeout0", "<script>onload = () => setTimeout(() => location.href = '/next', 0);</script>Wait.");
        server.Serve("/replace", "<body>Wait.<script>location.replace('/next');</script></body>");
        server.Serve("/submit", "<form action=/next></form><script>document.forms[0].submit();</script>");
        server.pages["/redirect"] = {"Moved.", 0, "302 Found", "Location: /next\r\n"};
        server.Serve("/next", "Done.");
        view = LoadBrowserEngine().MakeView(&place);
    }
};

Setting *TheSetting()
{
    static Setting *setting = new Setting;
    return setting;
}

void BM_Gap(benchmark::State &state, const char *path)
{
    Setting *s = TheSetting();
    QElapsedTimer clock;
    qint64 lastEnd = -1, gap = -1;
    bool loading = false, joined = false, done = false;
    s->view->OnLoading = [&](bool started, const QUrl &url) {
        if (started) {
            if (url.path() == QLatin1String("/next")) {
                if (loading)
                    joined = true;
                else if (lastEnd >= 0)
                    gap = clock.elapsed() - lastEnd;
            }
            loading = true;
            return;
        }
        loading = false;
        if (url.path() == QLatin1String("/next"))
            done = true;
        else
            lastEnd = clock.elapsed();
    };
    double maxGap = 0, sumGap = 0;
    int gaps = 0, joins = 0, lost = 0;
    for (auto _ : state) {
        for (int i = 0; i < Rounds; ++i) {
            lastEnd = gap = -1;
            loading = joined = done = false;
            clock.start();
            s->view->Load(QUrl(QStringLiteral("http://%1%2?%3").arg(s->server.Host(), QLatin1String(path)).arg(i)));
            while (!done && clock.elapsed() < 10000)
                Wait(1);
            if (!done)
                ++lost;
            else if (joined || gap < 0)
                ++joins;
            else {
                maxGap = std::max(maxGap, double(gap));
                sumGap += double(gap);
                ++gaps;
            }
            Wait(50);
        }
    }
    s->view->OnLoading = {};
    state.counters["gap_max_ms"] = maxGap;
    state.counters["gap_mean_ms"] = gaps ? sumGap / gaps : 0;
    state.counters["joined"] = joins;
    state.counters["lost"] = lost;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Gap, metaRefresh0, "/meta")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gap, scriptWhileParsing, "/inline")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gap, scriptAtOnload, "/onload")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gap, timeout0AtOnload, "/timeout0")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gap, replaceAtEndOfBody, "/replace")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gap, formSubmit, "/submit")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gap, redirect302, "/redirect")->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunWindowBenchmarks(argc, argv, [] { delete TheSetting(); });
}
