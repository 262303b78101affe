// What the "Special Offers!" banners cost: setting them up at start-up,
// decoding their first frames, and decoding one whole loop of each (the work
// a playing banner does per loop).

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <benchmark/benchmark.h>

#include "forms/Artwork.h"

namespace {

const QString Banners[] = {Artwork::OfferBanner, Artwork::AffiliateBanner};

// Labels get their movies; nothing is decoded yet.
void BM_SetUpBanners(benchmark::State &state)
{
    for (auto _ : state) {
        QLabel labels[2];
        for (int i = 0; i < 2; ++i)
            labels[i].setMovie(new QMovie(Banners[i], QByteArray(), &labels[i]));
        benchmark::DoNotOptimize(labels[1].movie());
    }
}
BENCHMARK(BM_SetUpBanners)->Unit(benchmark::kMicrosecond);

// As above, and both started: the first frames are decoded at once.
void BM_SetUpAndStartBanners(benchmark::State &state)
{
    for (auto _ : state) {
        QLabel labels[2];
        for (int i = 0; i < 2; ++i) {
            auto *movie = new QMovie(Banners[i], QByteArray(), &labels[i]);
            labels[i].setMovie(movie);
            movie->start();
        }
        benchmark::DoNotOptimize(labels[1].movie()->currentPixmap());
    }
}
BENCHMARK(BM_SetUpAndStartBanners)->Unit(benchmark::kMicrosecond);

// Every frame of one banner, once round.
void BM_DecodeOneLoop(benchmark::State &state)
{
    QMovie movie(Banners[state.range(0)]);
    for (auto _ : state) {
        for (int frame = 0; frame < movie.frameCount(); ++frame) {
            movie.jumpToFrame(frame);
            benchmark::DoNotOptimize(movie.currentPixmap());
        }
    }
    state.SetLabel(state.range(0) == 0 ? "banner 1 (4 frames, 4 s a loop)" : "banner 2 (13 frames, 7.8 s a loop)");
}
BENCHMARK(BM_DecodeOneLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Artwork::Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
