// The program as a shell starts it. Each test starts this binary again, with
// the limits and signal dispositions a shell would give it; that process runs
// the program's own start-up, RunProgram, as main() does, and a driver
// registered here works its window the way the user would.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/Files.h"
#include "common/QtPrinters.h"
#include "forms/Unit1.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/FileDialogs.h"

namespace {

// The project the started program opens, edits and saves, and the command
// it saves with: "Save" or "SaveAs" (onto the same file).
constexpr char ProjectVariable[] = "TARNWICK_TEST_PROJECT";
constexpr char CommandVariable[] = "TARNWICK_TEST_COMMAND";

// ---- In the started program ----

// Prints a line at once, so that the test sees it even if the process dies.
void Report(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

TForm1 *ShownMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TForm1 *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

// File > Open of the project, one letter typed into "Company", File > Save
// or Save As; then the window is closed, which ends the program.
void OpenEditSave()
{
    TForm1 *form = ShownMainWindow();
    if (!form) {
        QTimer::singleShot(10, OpenEditSave);
        return;
    }
    form->Open1->trigger();
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    form->Company->setFocus();
    QTest::keyClicks(form->Company, QStringLiteral("x"));
    const bool saveAs = qEnvironmentVariable(CommandVariable) == QLatin1String("SaveAs");
    (saveAs ? form->SaveAs1 : form->Save1)->trigger();
    if (form->Save1->isEnabled())
        Report(QStringLiteral("File > Save is still available"));
    form->close();
}

// Runs in the application object's constructor, before any window exists.
void DriveTheProgram()
{
    const QString project = qEnvironmentVariable(ProjectVariable);
    if (project.isEmpty())
        return;
    SetErrorBoxHandler([](const QString &text) { Report(QStringLiteral("Error box: ") + text); });
    SetFileDialogHandler([project](const FileDialogRequest &) { return std::optional<QString>(project); });
    QTimer::singleShot(0, OpenEditSave);
}
Q_COREAPP_STARTUP_FUNCTION(DriveTheProgram)

// ---- In the test ----

struct Ended
{
    bool exited = false;  // by itself, not by a signal
    int code = -1;        // its exit code, or the signal that ended it
    QByteArray output;
};

// Starts the program (this binary, in its program role) on the project, its
// files limited to `fileSize` bytes and SIGXFSZ at its default (ending the
// process), as under "ulimit -f" in a shell; waits for its end.
Ended RunProgramOn(const QString &project, const char *command, rlim_t fileSize)
{
    Ended ended;
    int out[2];
    if (pipe(out) != 0)
        return ended;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigaction(SIGXFSZ, &fallback, nullptr);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSize;
        setrlimit(RLIMIT_FSIZE, &limit);
        setenv("TARNWICK_TEST_RUN_PROGRAM", "1", 1);
        setenv(ProjectVariable, QFile::encodeName(project).constData(), 1);
        setenv(CommandVariable, command, 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        alarm(60);  // a program that hangs ends by SIGALRM
        char *const args[] = {const_cast<char *>("Tarnwick"), nullptr};
        execv("/proc/self/exe", args);
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            ended.output.append(buffer, n);
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ended.exited = WIFEXITED(status);
    ended.code = ended.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return ended;
}

// Started from a shell with "ulimit -f": File > Save or Save As of a project
// that grows past the limit. The program must live on and show its error box,
// the edit stay unsaved, the file keep its bytes, and nothing be left beside it.
void SaveUnderAFileSizeLimit(const char *command)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("p.twk"));
    // 4.6 KB, which the save keeps and adds the project's other keys to.
    const QByteArray before = "[User Info]\r\nCompany=Acme\r\n[Notes]\r\nText=" + QByteArray(4600, 'n') + "\r\n";
    WriteAll(project, before);

    const Ended ended = RunProgramOn(project, command, rlim_t(before.size()));
    ASSERT_TRUE(ended.exited) << "the program was ended by signal " << ended.code << " (" << strsignal(ended.code)
                              << ")";
    EXPECT_EQ(ended.code, 0);
    EXPECT_EQ(QString::fromLocal8Bit(ended.output), "Error box: Unable to write to " + project +
                                                        ".\nFile > Save is still available\n");
    EXPECT_EQ(ReadAll(project), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"p.twk"});

    // With room enough, the same steps save.
    const Ended saved = RunProgramOn(project, command, RLIM_INFINITY);
    ASSERT_TRUE(saved.exited) << "signal " << saved.code;
    EXPECT_EQ(saved.output, "");
    EXPECT_TRUE(ReadAll(project).contains("\r\nCompany=Acmex\r\n"));
}

TEST(Program, SaveUnderAFileSizeLimitShowsTheErrorBoxAndKeepsTheFile)
{
    for (const char *command : {"Save", "SaveAs"}) {
        SCOPED_TRACE(command);
        SaveUnderAFileSizeLimit(command);
    }
}

}  // namespace
