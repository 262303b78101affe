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
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/Files.h"
#include "common/QtPrinters.h"
#include "common/RefusedWrites.h"
#include "common/Users.h"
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

// How the program is started: its files limited to `fileSize` bytes with
// SIGXFSZ at its default (ending the process), as under "ulimit -f" in a
// shell; by another user; on a file system that reserves no space ahead.
struct Start
{
    rlim_t fileSize = RLIM_INFINITY;
    const User *user = nullptr;  // root when none
    bool reservesNoSpace = false;
};

// Starts the program (this binary, in its program role) on the project and
// waits for its end.
Ended RunProgramOn(const QString &project, const char *command, const Start &start = {})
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
        limit.rlim_cur = start.fileSize;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (start.user && !Become(*start.user))
            _exit(126);
        if (start.reservesNoSpace && !ReserveNoSpace())
            _exit(125);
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

QStringList NamesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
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

    const Ended ended = RunProgramOn(project, command, {rlim_t(before.size())});
    ASSERT_TRUE(ended.exited) << "the program was ended by signal " << ended.code << " (" << strsignal(ended.code)
                              << ")";
    EXPECT_EQ(ended.code, 0);
    EXPECT_EQ(QString::fromLocal8Bit(ended.output), "Error box: Unable to write to " + project +
                                                        ".\nFile > Save is still available\n");
    EXPECT_EQ(ReadAll(project), before);
    EXPECT_EQ(NamesIn(dir.path()), QStringList{"p.twk"});

    // With room enough, the same steps save.
    const Ended saved = RunProgramOn(project, command);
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

// ---- A team mate's save ----

// A team folder, as teams share them: set-group-ID, writable by the group
// "team", holding carol's project (carol:team, 660). bob, in the team, opens
// it in the program, types a letter and saves.
class TeamFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "only root may make files of other users";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::Permissions(0x7755)));
        team = dir.filePath(QStringLiteral("team"));
        project = team + QStringLiteral("/p.twk");
        ASSERT_TRUE(QDir().mkdir(team));
        MakeTeamFolder(team);
    }
    void TearDown() override
    {
        if (disk)
            umount2(Native(team).constData(), MNT_DETACH);
    }

    static QByteArray Native(const QString &path) { return QFile::encodeName(path); }
    static void MakeTeamFolder(const QString &folder)
    {
        ASSERT_EQ(chown(Native(folder).constData(), 0, Team), 0);
        ASSERT_EQ(chmod(Native(folder).constData(), 02775), 0);
    }

    // The team folder becomes a small disk of its own (16 pages of 4 KiB);
    // false where mounting is not permitted.
    bool SmallDisk()
    {
        disk = mount("tmpfs", Native(team).constData(), "tmpfs", 0, "size=64k") == 0;
        if (disk)
            MakeTeamFolder(team);
        return disk;
    }
    // Fills the disk with a file of root's, all but `pages` pages of it.
    void FillAllBut(int pages) const
    {
        const QByteArray filler = Native(team + QStringLiteral("/filler"));
        const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        while (write(fd, block.constData(), size_t(block.size())) == block.size()) {
        }
        struct stat info = {};
        ASSERT_EQ(fstat(fd, &info), 0);
        ASSERT_EQ(ftruncate(fd, info.st_size - off_t(pages) * 4096), 0);
        close(fd);
    }

    void CarolsProject(const QByteArray &bytes) const
    {
        WriteAll(project, bytes);
        ASSERT_EQ(chown(Native(project).constData(), Carol.uid, Team), 0);
        ASSERT_EQ(chmod(Native(project).constData(), 0660), 0);
    }
    // Still carol's, for the team alone.
    void ExpectCarolsForTheTeam() const
    {
        struct stat info = {};
        ASSERT_EQ(stat(Native(project).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, Carol.uid);
        EXPECT_EQ(info.st_gid, Team);
        EXPECT_EQ(info.st_mode & 07777, 0660u);
    }
    // What carol reads of her project, or "<refused>".
    QByteArray AsCarolRead() const
    {
        int out[2];
        if (pipe(out) != 0)
            return "<no pipe>";
        const pid_t child = fork();
        if (child == 0) {
            close(out[0]);
            const QByteArray bytes = Become(Carol) ? ReadAll(project) : QByteArray("<not carol>");
            const QByteArray shown = bytes == "<missing>" ? QByteArray("<refused>") : bytes;
            _exit(write(out[1], shown.constData(), size_t(shown.size())) == shown.size() ? 0 : 1);
        }
        close(out[1]);
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        close(out[0]);
        waitpid(child, nullptr, 0);
        return bytes;
    }

    QTemporaryDir dir;
    QString team, project;
    bool disk = false;
};

// The save goes through, and the project stays carol's: she reads and
// writes it as before, nobody else gets in, and nothing is left beside it.
TEST_F(TeamFolder, ATeamMatesSaveKeepsTheProjectItsOwners)
{
    for (const char *command : {"Save", "SaveAs"}) {
        SCOPED_TRACE(command);
        CarolsProject("[User Info]\r\nCompany=Acme\r\n");
        const Ended ended = RunProgramOn(project, command, {RLIM_INFINITY, &Bob});
        ASSERT_TRUE(ended.exited) << "signal " << ended.code;
        EXPECT_EQ(ended.code, 0);
        EXPECT_EQ(ended.output, "");
        ExpectCarolsForTheTeam();
        EXPECT_TRUE(AsCarolRead().contains("\r\nCompany=Acmex\r\n"));
        EXPECT_EQ(NamesIn(team), QStringList{"p.twk"});
    }
}

// Where the save cannot be made, bob sees the error box and carol's project
// stays hers, byte for byte, with nothing left beside it; with room, the same
// steps save. The text grows from one page of the disk to two.
TEST_F(TeamFolder, ATeamMatesSaveThatCannotBeMadeShowsTheErrorBoxAndKeepsTheProject)
{
    const QByteArray before = "[User Info]\r\nCompany=Acme\r\n[Notes]\r\nText=" + QByteArray(3900, 'n') + "\r\n";
    const struct
    {
        const char *what;
        bool disk;
        int freePages;  // on the disk, before the save
        Start start;
    } cases[] = {
        {"under a file-size limit", false, 0, {rlim_t(before.size()), &Bob}},
        {"on a full disk", true, 0, {RLIM_INFINITY, &Bob}},
        {"with room for the text beside the project, but not in it", true, 2, {RLIM_INFINITY, &Bob}},
        {"the same where the file system reserves no space ahead: the write fails part way", true, 2,
         {RLIM_INFINITY, &Bob, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.disk && !disk && !SmallDisk())
            GTEST_SKIP() << "mounting a small disk is not permitted here";
        CarolsProject(before);
        if (c.disk)
            FillAllBut(c.freePages);
        const QStringList names = c.disk ? QStringList{"filler", "p.twk"} : QStringList{"p.twk"};

        const Ended ended = RunProgramOn(project, "Save", c.start);
        ASSERT_TRUE(ended.exited) << "signal " << ended.code << " (" << strsignal(ended.code) << ")";
        EXPECT_EQ(ended.code, 0);
        EXPECT_EQ(QString::fromLocal8Bit(ended.output),
                  "Error box: Unable to write to " + project + ".\nFile > Save is still available\n");
        EXPECT_EQ(ReadAll(project), before);
        ExpectCarolsForTheTeam();
        EXPECT_EQ(NamesIn(team), names);

        QFile::remove(team + QStringLiteral("/filler"));
        Start roomy = c.start;
        roomy.fileSize = RLIM_INFINITY;
        const Ended saved = RunProgramOn(project, "Save", roomy);
        ASSERT_TRUE(saved.exited) << "signal " << saved.code;
        EXPECT_EQ(saved.output, "");
        const QByteArray after = AsCarolRead();
        EXPECT_TRUE(after.contains("\r\nCompany=Acmex\r\n"));
        ASSERT_LE(before.size(), 4096) << "the project must start within one page";
        ASSERT_GT(after.size(), 4096) << "the save must need a second page";
        ExpectCarolsForTheTeam();
        EXPECT_EQ(NamesIn(team), QStringList{"p.twk"});
    }
}

}  // namespace
