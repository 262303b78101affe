/*
 * Tests the project file's writer and reader. WriteProject pulls each value through a
 * ProjectSource of two lambdas. ReadProject hands each tick and text back through two callbacks,
 * and Read gathers them, in arrival order, into a ReadBack. Each test gets a fresh temporary
 * directory from the fixture, so files never pass from one test to another. The checks cover the
 * exact bytes and key order, escaping of line breaks, the 2047-character cut, tick parsing, round
 * trips over random and malformed files, refusal of anything but regular files, and keeping a
 * file's UTF-16 or UTF-8 form across a save.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <array>
#include <random>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Exception.h"
#include "profile/ProjectFile.h"
#include "common/Files.h"
#include "common/RandomTexts.h"
#include "common/RefusedWrites.h"

namespace {

// One project's values, as the window would hand them over.
struct Values
{
    // Indexed 1 to ProjectTickCount, hence the extra slot; index 0 is never set here and stays
    // false.
    std::array<bool, ProjectTickCount + 1> ticked{};
    std::array<QString, ProjectTextCount> texts;
};

// Both lambdas capture v by reference, so v must outlive every use of the source; each test uses
// it only inside the WriteProject call it is passed to.
ProjectSource SourceOf(const Values &v)
{
    return {[&v](int n) { return v.ticked[n]; }, [&v](ProjectText t) { return v.texts[int(t)]; }};
}

struct ReadBack
{
    // Kept as 16-bit numbers rather than bools, because the reader reports the low 16 bits of
    // whatever number a tick holds.
    std::array<uint16_t, ProjectTickCount + 1> ticks{};
    std::array<QString, ProjectTextCount> texts;
    std::vector<QString> order;  // "tick 1", ..., then each text's key
};

// Keys the reader never reports keep their defaults, 0 and empty; AllDefaults relies on this.
ReadBack Read(const QString &path)
{
    ReadBack r;
    ReadProject(path, {[&r](int n, uint16_t value) {
                           r.ticks[n] = value;
                           r.order.push_back(QStringLiteral("tick %1").arg(n));
                       },
                       [&r](ProjectText t, const QString &text) {
                           r.texts[int(t)] = text;
                           // A text is recorded as section and key joined by a slash, such as
                           // "User Info/Title", to match the lists in
                           // ReadsThe61KeysInTheWritersOrder.
                           r.order.push_back(KeyOf(t).Section + QLatin1Char('/') + KeyOf(t).Key);
                       }});
    return r;
}

class ProjectFileTest : public ::testing::Test
{
protected:
    QString Path(const QString &name = QStringLiteral("p.twk")) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// 32 ticks plus 29 texts give the 61 keys. Every third tick is set, so CheckBox3 gets =1 and
// CheckBox4 gets =0. Each text vN shows which index lands under which key, and every line ends in
// CR LF.
TEST_F(ProjectFileTest, WritesThe61KeysInTheirOrder)
{
    Values v;
    for (int n = 1; n <= ProjectTickCount; ++n)
        v.ticked[n] = n % 3 == 0;
    for (int t = 0; t < ProjectTextCount; ++t)
        v.texts[t] = QStringLiteral("v%1").arg(t);
    WriteProject(Path(), SourceOf(v));

    QByteArray expected = "[CheckBox]\r\n";
    for (int n = 1; n <= 32; ++n)
        expected += "CheckBox" + QByteArray::number(n) + (n % 3 == 0 ? "=1\r\n" : "=0\r\n");
    expected +=
        "[User Info]\r\nTitle=v0\r\nURL=v1\r\nKeyWords=v2\r\nDescription=v3\r\nCompany=v4\r\nEmail=v5\r\n"
        "First Name=v6\r\nLast Name=v7\r\nCountry ID=v8\r\nCountry=v9\r\nCity=v10\r\nZip=v11\r\nState=v12\r\n"
        "Street=v13\r\nPhone=v14\r\nFax=v15\r\n"
        "[Excite]\r\nLanguage=v16\r\nCategory=v17\r\n"
        "[Magellan]\r\nLanguage=v18\r\nCategory=v19\r\n"
        "[Yellow]\r\nCategory=v20\r\n"
        "[Shopping]\r\nCategory=v21\r\n"
        "[WebCraw]\r\nLanguage=v22\r\nCategory=v23\r\n"
        "[Jayde]\r\nCategory=v24\r\n"
        "[TotalSeek]\r\nCategory=v25\r\n"
        "[MSN]\r\nCategory=v26\r\n"
        "[AllDeal]\r\nCategory=v27\r\n"
        "[whatUseek]\r\nCategory=v28\r\n";
    EXPECT_EQ(ReadAll(Path()), expected);
}

TEST_F(ProjectFileTest, ReadsThe61KeysInTheWritersOrder)
{
    // The file does not exist, yet all 61 keys are still reported, in the order the writer uses.
    const ReadBack r = Read(Path(QStringLiteral("missing.twk")));
    std::vector<QString> expected;
    for (int n = 1; n <= 32; ++n)
        expected.push_back(QStringLiteral("tick %1").arg(n));
    for (const char *key : {"User Info/Title", "User Info/URL", "User Info/KeyWords", "User Info/Description",
                            "User Info/Company", "User Info/Email", "User Info/First Name", "User Info/Last Name",
                            "User Info/Country ID", "User Info/Country", "User Info/City", "User Info/Zip",
                            "User Info/State", "User Info/Street", "User Info/Phone", "User Info/Fax",
                            "Excite/Language", "Excite/Category", "Magellan/Language", "Magellan/Category",
                            "Yellow/Category", "Shopping/Category", "WebCraw/Language", "WebCraw/Category",
                            "Jayde/Category", "TotalSeek/Category", "MSN/Category", "AllDeal/Category",
                            "whatUseek/Category"})
        expected.push_back(QString::fromLatin1(key));
    EXPECT_EQ(r.order, expected);
}

// How a text is stored, and that it comes back.
TEST_F(ProjectFileTest, LineBreaksAreStoredEscapedWithAMark)
{
    // A text is escaped and marked only when it holds a CR or LF. Backslashes are then doubled
    // too, so "c:\new" plus CR LF is written as c:\\new\r\n. Without a line break, a backslash or
    // a literal \n goes out unchanged.
    const struct
    {
        QString text;
        QByteArray lines;  // the [User Info] lines of Description
    } cases[] = {
        {"plain text", "Description=plain text\r\n"},
        {" French ", "Description= French \r\n"},
        {"a\\nb looks escaped", "Description=a\\nb looks escaped\r\n"},
        {"trailing \\", "Description=trailing \\\r\n"},
        {"one\r\ntwo\r\nthree", "Description=one\\r\\ntwo\\r\\nthree\r\nDescription.Escaped=1\r\n"},
        {"lone\nLF and lone\rCR", "Description=lone\\nLF and lone\\rCR\r\nDescription.Escaped=1\r\n"},
        {"c:\\new\r\n", "Description=c:\\\\new\\r\\n\r\nDescription.Escaped=1\r\n"},
        {"\r\n", "Description=\\r\\n\r\nDescription.Escaped=1\r\n"},
    };
    for (const auto &c : cases) {
        Values v;
        v.texts[int(ProjectText::Description)] = c.text;
        // Each case starts from no file, so an Escaped mark left by an earlier case cannot linger.
        QFile::remove(Path());
        WriteProject(Path(), SourceOf(v));
        const QByteArray file = ReadAll(Path());
        // Company= is the key that follows Description in [User Info]. The slice therefore takes
        // in the Escaped line when there is one.
        const qsizetype from = file.indexOf("Description=");
        const qsizetype to = file.indexOf("Company=");
        EXPECT_EQ(file.mid(from, to - from), c.lines) << c.text.toStdString();
        EXPECT_EQ(Read(Path()).texts[int(ProjectText::Description)], c.text) << c.text.toStdString();
    }
    // Saving a text without line breaks over one with them removes the mark.
    Values v;
    v.texts[int(ProjectText::Description)] = "a\r\nb";
    WriteProject(Path(), SourceOf(v));
    // This text has no line break, so it is written unescaped. The earlier mark must go, or a read
    // would turn its \n into a line break.
    v.texts[int(ProjectText::Description)] = "a\\nb";
    WriteProject(Path(), SourceOf(v));
    EXPECT_FALSE(ReadAll(Path()).contains("Escaped"));
    EXPECT_EQ(Read(Path()).texts[int(ProjectText::Description)], "a\\nb");
    // A file that never had a mark reads "\\n" as it stands.
    WriteAll(Path(), "[User Info]\r\nKeyWords=a\\nb\r\n");
    // Without a mark the escape is never decoded.
    EXPECT_EQ(Read(Path()).texts[int(ProjectText::KeyWords)], "a\\nb");
}

TEST_F(ProjectFileTest, EscapedFormToleratesHandEdits)
{
    // Unknown escapes such as \t, and a lone trailing backslash, stay as they are. In the second
    // text a doubled backslash becomes one, \n becomes LF, and the final lone backslash stays.
    EXPECT_EQ(UnescapeLineBreaks("a\\tb\\"), "a\\tb\\");
    EXPECT_EQ(UnescapeLineBreaks("\\\\\\n\\"), "\\\n\\");
}

// The 2047-character limit counts the text, not its longer escaped form, and
// never leaves half of a CR LF line break behind.
TEST_F(ProjectFileTest, MultiLineTextsKeepTheirFirst2047Characters)
{
    // Built from 511 copies of "kw" CR LF, then "kw" and a backslash. That is 2047 characters, but
    // the escaped form holds 3070: each of the 1022 CR and LF characters and the backslash take
    // two.
    QString lines;  // 2047 characters, one third of them line ends
    while (lines.size() < 2046)
        lines += QStringLiteral("kw\r\n");
    lines = lines.left(2046) + QLatin1Char('\\');
    ASSERT_EQ(lines.size(), 2047);
    const QString a2046(2046, QLatin1Char('a'));
    // In the third case character 2047 is a CR whose LF would be character 2048. Keeping it would
    // leave half a line break, so the CR goes too and 2046 characters remain. In the fourth case
    // CR LF ends exactly at 2047 and is kept.
    const struct
    {
        const char *what;
        QString text;
        QString read;
    } cases[] = {
        {"2047 characters", lines, lines},
        {"longer", lines + QStringLiteral("\r\nmore"), lines},
        {"the cut falls between CR and LF", a2046 + QStringLiteral("\r\nmore"), a2046},
        {"the cut falls after CR LF", a2046.left(2045) + QStringLiteral("\r\nmore"), a2046.left(2045) + "\r\n"},
        {"a lone CR at the cut stays", a2046 + QStringLiteral("\rmore"), a2046 + QLatin1Char('\r')},
        {"a lone CR at the end stays", a2046 + QStringLiteral("\r"), a2046 + QLatin1Char('\r')},
    };
    for (const auto &c : cases) {
        Values v;
        v.texts[int(ProjectText::KeyWords)] = c.text;
        WriteProject(Path(), SourceOf(v));
        EXPECT_EQ(Read(Path()).texts[int(ProjectText::KeyWords)], c.read) << c.what;
    }
    // The stored value is 2048 characters long, but it unescapes to 2047 (2046 x's and an LF). It
    // comes back whole, so the limit applies after unescaping.
    WriteAll(Path(), "[User Info]\r\nTitle=" + QByteArray(2046, 'x') + "\\n\r\nTitle.Escaped=1\r\n");
    EXPECT_EQ(Read(Path()).texts[int(ProjectText::Title)], QString(2046, 'x') + "\n");
}

TEST_F(ProjectFileTest, ReadTakesTheLow16BitsOfATick)
{
    const struct
    {
        const char *value;
        uint16_t expected;
    } cases[] = {{"1", 1}, {"65537", 1}, {"0", 0}, {"2", 2}, {"257", 257}, {"65536", 0}, {"-1", 65535},
                 {"-65535", 1}, {"", 0}, {"yes", 0}, {"1.5", 0}, {"4294967297", 0}};
    for (const auto &c : cases) {
        // CheckBox32 is the last tick, so the upper end of the index range is exercised.
        WriteAll(Path(), QByteArray("[CheckBox]\r\nCheckBox32=") + c.value + "\r\n");
        EXPECT_EQ(Read(Path()).ticks[32], c.expected) << c.value;
    }
}

// Any values, saved over any earlier file, come back exactly.
TEST_F(ProjectFileTest, RandomProfilesRoundTrip)
{
    // A fixed seed makes a failing round repeat on every run.
    RandomTexts random(20240611);
    for (int round = 0; round < 300; ++round) {
        Values v;
        for (int n = 1; n <= ProjectTickCount; ++n)
            v.ticked[n] = random.Coin();
        for (QString &text : v.texts)
            text = random.Next();
        // Half the rounds save over the previous file, half over a fresh one.
        if (random.Coin())
            QFile::remove(Path());
        WriteProject(Path(), SourceOf(v));

        const QByteArray file = ReadAll(Path());
        // Every LF written belongs to a CR LF, even when the random texts hold lone CRs or LFs.
        EXPECT_EQ(file.count('\n'), file.count("\r\n")) << "round " << round;
        const ReadBack r = Read(Path());
        for (int n = 1; n <= ProjectTickCount; ++n)
            ASSERT_EQ(r.ticks[n], v.ticked[n] ? 1 : 0) << "round " << round << " tick " << n;
        for (int t = 0; t < ProjectTextCount; ++t)
            ASSERT_EQ(r.texts[t], v.texts[t]) << "round " << round << " text " << t;
    }
}

// Malformed files: the reader neither crashes nor hangs, keeps its limits,
// and a save over such a file still reads back as saved.
TEST_F(ProjectFileTest, MalformedFilesAreReadAndOverwrittenSafely)
{
    RandomTexts random(7);
    std::mt19937 &rng = random.Engine();
    // Returns an int from 0 to max inclusive.
    auto pick = [&rng](int max) { return std::uniform_int_distribution<int>(0, max)(rng); };
    static const char *const fragments[] = {
        "[CheckBox]", "[User Info]", "[user info", "[MSN]]", "CheckBox1=1", "CheckBox7=65537", "Title=",
        "Description.Escaped=1", "Description=a\\nb", "KeyWords.Escaped=1", "KeyWords.Escaped=1", "=", "==",
        "[", "]", ";", "\r\n", "\n", "\r", "\r\r\n", "\xEF\xBB\xBF", "\xC3", "\xFF\xFE", "\x00", "\x81",
    };
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes;
        const int parts = pick(60);
        for (int i = 0; i < parts; ++i) {
            // Ten outcomes: 0 adds raw bytes, 1 adds a huge line, 2 and 3 add random text, and 4
            // to 9 add a fragment. Fragments therefore come up six times in ten.
            switch (pick(9)) {
            case 0: {  // raw bytes
                const int n = pick(40);
                for (int k = 0; k < n; ++k)
                    bytes += char(pick(255));
                break;
            }
            case 1:  // a huge line without a line end
                // The line repeats one of the four characters a, =, [ or backslash. It is 5000
                // long unless pick(3) returns 0, which makes it 100000.
                bytes += QByteArray(pick(3) ? 5000 : 100000, char("a=[\\"[pick(3)]));
                break;
            case 2:
            case 3:
                bytes += random.Next(8).toUtf8();
                break;
            default: {
                const char *f = fragments[pick(int(std::size(fragments)) - 1)];
                // The "\x00" fragment has a string length of 0, so its one byte is taken
                // explicitly to put a NUL into the file.
                bytes += QByteArray(f, f[0] ? qstrlen(f) : 1);
                break;
            }
            }
        }
        WriteAll(Path(), bytes);
        const ReadBack before = Read(Path());
        for (const QString &text : before.texts)
            ASSERT_LE(text.size(), 2 * 2047) << "round " << round;

        Values v;
        for (int n = 1; n <= ProjectTickCount; ++n)
            v.ticked[n] = random.Coin();
        for (QString &text : v.texts)
            text = random.Next(6);
        // The save goes over the malformed file, and what it wrote must still read back exactly.
        WriteProject(Path(), SourceOf(v));
        const ReadBack after = Read(Path());
        for (int n = 1; n <= ProjectTickCount; ++n)
            ASSERT_EQ(after.ticks[n], v.ticked[n] ? 1 : 0) << "round " << round;
        for (int t = 0; t < ProjectTextCount; ++t)
            ASSERT_EQ(after.texts[t], v.texts[t]) << "round " << round << " text " << t;
    }
}

// Every value read from a file that holds none: all ticks 0, all texts empty.
bool AllDefaults(const ReadBack &r)
{
    for (int n = 1; n <= ProjectTickCount; ++n)
        if (r.ticks[n] != 0)
            return false;
    for (const QString &text : r.texts)
        if (!text.isEmpty())
            return false;
    return true;
}

// A named pipe with no writer would block a reader for ever, a device such as
// /dev/zero never ends: anything but a regular file reads as missing, at
// once, and a save to it fails and leaves it as it is. Each try runs in a
// child process, so that a hang ends the child and not the test run.
TEST_F(ProjectFileTest, OnlyRegularFilesAreRead)
{
    const QString pipe = Path(QStringLiteral("pipe.twk"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString socketPath = Path(QStringLiteral("socket.twk"));
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // The name must fit in sun_path together with its terminating NUL, hence strictly less.
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    qstrcpy(address.sun_path, socketName.constData());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);

    // Per the message, RunInChild gives -1 when the child did not end; /dev/zero would never reach
    // an end.
    for (const QString &path : {pipe, socketPath, QStringLiteral("/dev/zero")})
        EXPECT_EQ(RunInChild([&] { return AllDefaults(Read(path)) ? 0 : 1; }), 0)
            << path.toStdString() << " (-1: it did not end, 1: it read something, 255: it failed)";

    Values v;
    v.ticked[1] = true;
    // Saves are tried only on the pipe and the socket.
    for (const QString &path : {pipe, socketPath}) {
        EXPECT_EQ(RunInChild([&] {
                      try {
                          WriteProject(path, SourceOf(v));
                          return 1;
                      } catch (const Exception &e) {
                          return e.Message == "Unable to write to " + path ? 0 : 2;
                      }
                  }),
                  0)
            << path.toStdString() << " (-1: it did not end, 1: no failure, 2: another message)";
    }
    // After the failed saves the pipe and socket still have their own kinds and have not been
    // replaced by regular files.
    struct stat info = {};
    ASSERT_EQ(lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(lstat(socketName.constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    close(listener);
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Only the pipe and the socket remain, so the failed saves left no other entry behind.
    EXPECT_EQ(QDir(dir.path()).entryList(everything).size(), 2)
        << "no temporary file is left";
}

// A file that starts with a UTF-16 byte-order mark is read as UTF-16 and
// saved back as UTF-16 of the same byte order, mark first.
TEST_F(ProjectFileTest, Utf16ProjectsStayUtf16)
{
    RandomTexts random(16);
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // WriteProject produces UTF-8. The test then re-encodes the whole file as UTF-16 in the
        // chosen byte order, adding the mark by hand as U+FEFF.
        SCOPED_TRACE(encoding == QStringConverter::Utf16LE ? "UTF-16LE" : "UTF-16BE");
        Values first;
        for (int n = 1; n <= ProjectTickCount; ++n)
            first.ticked[n] = n % 2 == 1;
        for (QString &text : first.texts)
            text = random.Next() + QString::fromUtf8("日");  // no Windows-1252: the file is UTF-8
        QFile::remove(Path());
        WriteProject(Path(), SourceOf(first));
        // Stateless lets each call convert on its own, and the encoder is reused below.
        QStringEncoder toUtf16(encoding, QStringConverter::Flag::Stateless);
        WriteAll(Path(), toUtf16(QChar(0xFEFF) + QString::fromUtf8(ReadAll(Path()))));

        const ReadBack r = Read(Path());
        for (int n = 1; n <= ProjectTickCount; ++n)
            EXPECT_EQ(r.ticks[n], first.ticked[n] ? 1 : 0) << n;
        for (int t = 0; t < ProjectTextCount; ++t)
            EXPECT_EQ(r.texts[t], first.texts[t]) << t;

        // Every tick in second is false, so every tick must read back as 0.
        Values second;
        for (QString &text : second.texts)
            text = random.Next();
        WriteProject(Path(), SourceOf(second));
        const QByteArray bytes = ReadAll(Path());
        EXPECT_TRUE(bytes.startsWith(encoding == QStringConverter::Utf16LE ? "\xFF\xFE" : "\xFE\xFF"));
        // ConvertInitialBom keeps the mark as a character of text. Re-encoding text must therefore
        // give exactly the same bytes, which shows the whole file, mark included, is one UTF-16
        // encoding.
        QStringDecoder fromUtf16(encoding,
                                 QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString text = fromUtf16(bytes);
        // A decoding error would mean some bytes were written in another encoding.
        EXPECT_FALSE(fromUtf16.hasError());
        EXPECT_EQ(toUtf16(text), bytes) << "one encoding throughout";
        const ReadBack again = Read(Path());
        for (int n = 1; n <= ProjectTickCount; ++n)
            EXPECT_EQ(again.ticks[n], 0) << n;
        for (int t = 0; t < ProjectTextCount; ++t)
            EXPECT_EQ(again.texts[t], second.texts[t]) << t;
    }
}

// A project that starts with a UTF-8 byte-order mark reads its ticks and
// texts even when a byte of it is not UTF-8; a save keeps the mark, the one
// [CheckBox] and every line it does not write.
TEST_F(ProjectFileTest, Utf8MarkedProjectsReadTheirTicksWhateverTheyHold)
{
    // Neither byte of this comment line after caf forms valid UTF-8, yet the line must survive a
    // save unchanged.
    const QByteArray comment = "; caf\xE9 \x81\r\n";
    WriteAll(Path(), "\xEF\xBB\xBF[CheckBox]\r\nCheckBox1=1\r\nCheckBox2=0\r\nCheckBox3=1\r\n" + comment
                         + "[User Info]\r\nTitle=Caf\xE9\r\nCompany=Caf\xC3\xA9 \xE6\x97\xA5\r\n");
    const ReadBack r = Read(Path());
    for (int n = 1; n <= ProjectTickCount; ++n)
        EXPECT_EQ(r.ticks[n], n == 1 || n == 3 ? 1 : 0) << n;
    EXPECT_EQ(r.texts[int(ProjectText::Title)], QString::fromUtf8("Café"));
    EXPECT_EQ(r.texts[int(ProjectText::Company)], QString::fromUtf8("Café 日"));

    Values v;
    // Ticks 2 and 32 are set. Ticks 1 and 3, set in the file, must turn to 0.
    v.ticked[2] = v.ticked[32] = true;
    v.texts[int(ProjectText::Title)] = QString::fromUtf8("Tea é");
    WriteProject(Path(), SourceOf(v));
    const QByteArray bytes = ReadAll(Path());
    // The save keeps the mark and rewrites the existing [CheckBox] in place rather than adding a
    // second one.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[CheckBox]\r\nCheckBox1=0\r\nCheckBox2=1\r\nCheckBox3=0\r\n"));
    EXPECT_EQ(bytes.count("[CheckBox]"), 1);
    EXPECT_EQ(bytes.count("[User Info]"), 1);
    EXPECT_TRUE(bytes.contains("\r\n" + comment)) << "a line the save does not write keeps its bytes";
    EXPECT_TRUE(bytes.contains("\r\nTitle=Tea \xC3\xA9\r\n")) << "values go in UTF-8";
    const ReadBack again = Read(Path());
    for (int n = 1; n <= ProjectTickCount; ++n)
        EXPECT_EQ(again.ticks[n], v.ticked[n] ? 1 : 0) << n;
    for (int t = 0; t < ProjectTextCount; ++t)
        EXPECT_EQ(again.texts[t], v.texts[t]) << t;
}

TEST_F(ProjectFileTest, FailedWriteThrowsAndWritesNothing)
{
    // The folder does not exist, so the file cannot be created.
    const QString path = Path(QStringLiteral("missing folder/p.twk"));
    Values v;
    v.ticked[1] = true;
    try {
        WriteProject(path, SourceOf(v));
        ADD_FAILURE() << "no failure";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message, "Unable to write to " + path);
    }
    // A failed save must leave nothing at the target path.
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
