// Saving and opening a full project: the main window's WriteData and ReadData,
// and the same file work without a window.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include "forms/Unit1.h"
#include "platform/gui/ErrorBox.h"
#include "profile/ProjectFile.h"

namespace {

QTemporaryDir *Folder;
TForm1 *Window;

QString PathOf(const char *name)
{
    return Folder->filePath(QLatin1String(name));
}

// Every engine ticked, every text filled, the memos with several lines.
void FillProject(TForm1 &f)
{
    for (int n = 1; n <= EngineCount; ++n) {
        f.EngineBox(n)->setChecked(true);
        f.Engines[n].Selected = true;
    }
    for (QLineEdit *edit : {f.Company, f.Email, f.First_Name, f.Last_Name, f.Street, f.City, f.State, f.Zip,
                            f.Phone, f.Fax, f.Title, f.URL})
        edit->setText(QStringLiteral("Caf\u00e9 Tarnwick & Sons, ") + edit->objectName());
    f.URL->setText(QStringLiteral("http://www.example.com/shop/index.html?lang=en&ref=tarnwick"));
    f.KeyWords->SetText(QStringLiteral("coffee, tea, beans, roastery, espresso, brewing, cups,\r\nmugs, gifts"));
    f.Description->SetText(QString(QStringLiteral("A small roastery with a big heart. ")).repeated(8)
                           + QStringLiteral("\r\nSecond line.\r\nThird line."));
    f.Country_ID->SetItemIndex(f.Country_ID->findText(QStringLiteral("UK")));
    f.Country->SetItemIndex(f.Country->findText(QStringLiteral("United Kingdom")));
    for (TComboBox *box : {f.Excite_Lang, f.Excite_Cat, f.Magellan_Lang, f.Magellan_Cat, f.Yellow_Cat,
                           f.Shopping_Cat, f.WebCraw_Lang, f.WebCraw_Cat, f.Jayde_Cat, f.TotalSeek_Cat})
        box->SetItemIndex(box->count() - 1);
    f.AllDeal_Code = QStringLiteral("38");
    f.MSN_Code = QStringLiteral("1129424");
    f.whatUseek_Code = QStringLiteral("363");
}

// Saving over the project's own file, as File > Save does.
void BM_WriteData(benchmark::State &state)
{
    const QString path = PathOf("full.twk");
    for (auto _ : state)
        Window->WriteData(Window, path);
}
BENCHMARK(BM_WriteData)->Unit(benchmark::kMicrosecond);

// Opening it into an emptied window, as File > Open does after File > New:
// every text is new to its control.
void BM_ReadData(benchmark::State &state)
{
    const QString path = PathOf("full.twk");
    Window->WriteData(Window, path);
    for (auto _ : state) {
        state.PauseTiming();
        Window->New1Click();
        state.ResumeTiming();
        Window->ReadData(Window, path);
    }
    FillProject(*Window);
}
BENCHMARK(BM_ReadData)->Unit(benchmark::kMicrosecond);

// The file work alone, values taken from memory.
void BM_WriteProjectNoWindow(benchmark::State &state)
{
    const QString path = PathOf("plain.twk");
    const QString text = QStringLiteral("Caf\u00e9 Tarnwick & Sons, line\r\nand more");
    const ProjectSource source{[](int) { return true; }, [&text](ProjectText) { return text; }};
    for (auto _ : state)
        WriteProject(path, source);
}
BENCHMARK(BM_WriteProjectNoWindow)->Unit(benchmark::kMicrosecond);

void BM_ReadProjectNoWindow(benchmark::State &state)
{
    const QString path = PathOf("plain.twk");
    const QString text = QStringLiteral("Caf\u00e9 Tarnwick & Sons, line\r\nand more");
    WriteProject(path, {[](int) { return true; }, [&text](ProjectText) { return text; }});
    const ProjectSink sink{[](int, uint16_t v) { benchmark::DoNotOptimize(v); },
                           [](ProjectText, const QString &t) { benchmark::DoNotOptimize(t.size()); }};
    for (auto _ : state)
        ReadProject(path, sink);
}
BENCHMARK(BM_ReadProjectNoWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    // TARNWICK_BENCH_DIR puts the files on another disk than the temporary folder's.
    const QString base = qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath());
    QTemporaryDir folder(base + QStringLiteral("/bench_project_file-XXXXXX"));
    Folder = &folder;
    TForm1 window;
    Window = &window;
    FillProject(window);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
