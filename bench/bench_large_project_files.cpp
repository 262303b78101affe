// Reading and saving over large files of awkward shapes: the time of the
// reader (as File > Open uses it) and of the writer (File > Save over the
// file), and the memory each takes at its peak. Every run is a process of its
// own, so that the peak belongs to that one run. Prints a Markdown table.
//
//   bench_large_project_files [runs] [folder]
//
// runs: how many runs of each case (default 3; the best time and the highest
// peak are shown); folder: where the files go (default: the temporary folder).

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "profile/ProjectFile.h"

namespace {

constexpr qsizetype Size = 10 * 1024 * 1024;

QByteArray Repeat(const QByteArray &head, const QByteArray &line, qsizetype size)
{
    QByteArray bytes = head;
    bytes.reserve(size + line.size());
    while (bytes.size() + line.size() <= size)
        bytes += line;
    return bytes;
}

// `count` sections "[S<n>]", n from 0, each followed by `body`; then `tail`.
QByteArray Sections(int count, const QByteArray &body, const QByteArray &tail = {})
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * (12 + body.size()) + tail.size());
    for (int n = 0; n < count; ++n)
        bytes += "[S" + QByteArray::number(n) + "]\r\n" + body;
    return bytes + tail;
}

struct Shape
{
    const char *name;
    QByteArray (*make)();
};

const Shape Shapes[] = {
    {"only line ends (LF)", [] { return QByteArray(Size, '\n'); }},
    {"\"a=\" lines in [User Info]", [] { return Repeat("[User Info]\r\n", "a=\r\n", Size); }},
    {"600,000 \"Title.Escaped=1\" in [User Info]",
     [] { return Repeat("[User Info]\r\n", "Title.Escaped=1\r\n", 13 + 600000 * 17); }},
    {"one line, no line end", [] { return QByteArray(Size, 'x'); }},
    {"random bytes", [] {
         QByteArray bytes(Size, Qt::Uninitialized);
         std::mt19937_64 random(2000);
         for (char &b : bytes)
             b = char(random() & 0xFF);
         return bytes;
     }},
    {"600,000 sections of one key each", [] { return Sections(600000, "K=1\r\n"); }},
    {"1,000,000 empty sections", [] { return Sections(1000000, {}); }},
    {"200,000 sections, then a 5 MB Title in [User Info]",
     [] { return Sections(200000, "K=1\r\n", "[User Info]\r\nTitle=" + QByteArray(5000000, 'x') + "\r\n"); }},
};

long ResidentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One run in this process: prints seconds, the resident KiB before and the
// peak resident KiB after.
int RunOne(const char *operation, const char *file)
{
    const QString path = QFile::decodeName(file);
    const long before = ResidentKiB();
    QElapsedTimer timer;
    timer.start();
    if (std::strcmp(operation, "read") == 0) {
        qsizetype characters = 0;
        ReadProject(path, {[](int, uint16_t) {}, [&](ProjectText, const QString &t) { characters += t.size(); }});
        if (characters < 0)
            return 1;
    } else {
        // One-line texts remove any ".Escaped" companion keys of theirs.
        const QString line = QStringLiteral("Caf\u00e9 Tarnwick & Sons");
        const QString lines = QStringLiteral("coffee, tea,\r\nbeans");
        WriteProject(path, {[](int n) { return n % 2 == 1; }, [&](ProjectText t) {
                                return t == ProjectText::KeyWords || t == ProjectText::Description ? lines : line;
                            }});
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.6f %ld %ld\n", seconds, before, long(usage.ru_maxrss));
    return 0;
}

struct Figures
{
    double seconds = 1e9;
    long extraKiB = 0;  // peak above what the process held before the run
    long peakKiB = 0;
};

// Runs this program again for one case and takes its figures.
bool Measure(const char *operation, const QString &file, Figures &figures)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    const QByteArray native = QFile::encodeName(file);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl("/proc/self/exe", "bench_large_project_files", "--one", operation, native.constData(), nullptr);
        _exit(127);
    }
    close(out[1]);
    char line[128] = {};
    const ssize_t n = read(out[0], line, sizeof line - 1);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    double seconds = 0;
    long before = 0, peak = 0;
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(line, "%lf %ld %ld", &seconds, &before, &peak) != 3)
        return false;
    figures.seconds = std::min(figures.seconds, seconds);
    figures.extraKiB = std::max(figures.extraKiB, peak - before);
    figures.peakKiB = std::max(figures.peakKiB, peak);
    return true;
}

bool Copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--one") == 0)
        return RunOne(argv[2], argv[3]);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString base = argc > 2 ? QFile::decodeName(argv[2]) : QDir::tempPath();
    QTemporaryDir folder(base + QStringLiteral("/bench_large_project_files-XXXXXX"));
    if (!folder.isValid())
        return 1;

    std::printf("| file (%d runs each) | size | read | save over it | peak memory, read | peak memory, save |\n", runs);
    std::printf("|---|---|---|---|---|---|\n");
    int shape = 0;
    for (const Shape &s : Shapes) {
        const QString pristine = folder.filePath(QStringLiteral("shape%1.twk").arg(shape++));
        qsizetype size = 0;
        {
            const QByteArray bytes = s.make();
            size = bytes.size();
            QFile file(pristine);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return 1;
        }
        const QString work = folder.filePath(QStringLiteral("work.twk"));
        Figures read, save;
        for (int run = 0; run < runs; ++run) {
            if (!Copy(pristine, work) || !Measure("read", work, read) || !Copy(pristine, work)
                || !Measure("save", work, save)) {
                std::fprintf(stderr, "a run of \"%s\" failed\n", s.name);
                return 1;
            }
        }
        const double mb = size / 1e6;
        auto memory = [&](const Figures &f) {
            return QStringLiteral("%1 MB (%2× the file; process %3 MB)")
                .arg(f.extraKiB * 1024 / 1e6, 0, 'f', 1)
                .arg(f.extraKiB * 1024 / double(size), 0, 'f', 1)
                .arg(f.peakKiB * 1024 / 1e6, 0, 'f', 1)
                .toStdString();
        };
        std::printf("| %s | %.1f MB | %.3f s | %.3f s | %s | %s |\n", s.name, mb, read.seconds, save.seconds,
                    memory(read).c_str(), memory(save).c_str());
        std::fflush(stdout);
    }
    return 0;
}
