/*
 * Checks IniFile's reading, writing, deleting and saving against exact file bytes. Each case
 * writes bytes into a fresh temporary folder with Make, opens an IniFile on that path, and calls
 * ReadString, ReadInteger, WriteString, WriteInteger or DeleteKey. Writes stay in the object until
 * UpdateFile, after which ReadAll compares the file byte for byte. The cases cover line ends,
 * letter case, encodings (Windows-1252, UTF-8 and UTF-16 with a mark), and how new lines are
 * placed among old ones. They also check that a failed save throws Exception with "Unable to write
 * to " plus the path, and leaves the old file and no stray file behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "common/Files.h"
#include "common/RefusedWrites.h"

namespace {

// The text with a byte-order mark in front, in UTF-16 of that byte order.
QByteArray Utf16(QStringConverter::Encoding encoding, const QString &text)
{
    // The mark is added by hand as U+FEFF and the encoder is not asked to write one, so it comes
    // out exactly once, in the chosen byte order.
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder(QChar(0xFEFF) + text);
}

// Each case gets its own QTemporaryDir; files made with Make live only as long as the test.
class IniFileTest : public ::testing::Test
{
protected:
    QString PathOf(const QString &name) const { return dir.filePath(name); }

    // Cases that loop reuse the default name f.ini, so they rely on each call replacing the bytes
    // the previous case left there.
    QString Make(const QByteArray &bytes, const QString &name = QStringLiteral("f.ini")) const
    {
        const QString path = PathOf(name);
        WriteAll(path, bytes);
        return path;
    }

    QTemporaryDir dir;
};

// One lookup: the file's bytes, the section and key asked for, and what ReadString must return.
struct ReadCase
{
    const char *what;
    QByteArray file;
    const char *section;
    const char *key;
    QString expected;  // "<default>" when the default comes back
};

// The value is everything after the first '=' as it stands, while blanks around the key's name are
// dropped; for "  K \t= v" the key is K and the value is " v".
TEST_F(IniFileTest, ReadStringTakesTheValueVerbatim)
{
    const QString def = QStringLiteral("<default>");
    const ReadCase cases[] = {
        {"plain", "[S]\r\nK=v\r\n", "S", "K", "v"},
        {"blanks at both ends stay", "[S]\r\nK=  French  \r\n", "S", "K", "  French  "},
        {"quotes stay", "[S]\r\nK=\"q\"\r\n", "S", "K", "\"q\""},
        {"value holds = [ ] ;", "[S]\r\nK=a=b[c];d\r\n", "S", "K", "a=b[c];d"},
        {"empty value is empty, not the default", "[S]\r\nK=\r\n", "S", "K", ""},
        {"names match in any letter case", "[user INFO]\r\nfirst NAME=x\r\n", "User Info", "First Name", "x"},
        {"blanks around the key's name", "[S]\r\n  K \t= v\r\n", "S", "K", " v"},
        {"lone LF line ends", "[S]\nA=1\nK=v\n", "S", "K", "v"},
        {"lone CR line ends", "[S]\rA=1\rK=v\r", "S", "K", "v"},
        {"no line end after the last line", "[S]\r\nK=v", "S", "K", "v"},
        {"first of two keys", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1"},
        {"first of two sections", "[S]\r\nK=1\r\n[S]\r\nK=2\r\n", "S", "K", "1"},
        {"key in the other section", "[T]\r\nK=1\r\n[S]\r\nK=2\r\n", "S", "K", "2"},
        {"text after ] is passed over", "[S] ; note\r\nK=v\r\n", "S", "K", "v"},
        {"indented section", "  [S]\r\nK=v\r\n", "S", "K", "v"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\r\nK=v\r\n", "S", "K", "v"},
        {"key before any section", "K=v\r\n[S]\r\n", "S", "K", def},
        {"comment line", "[S]\r\n;K=v\r\n", "S", "K", def},
        {"line without =", "[S]\r\nK\r\n", "S", "K", def},
        {"missing section", "[T]\r\nK=v\r\n", "S", "K", def},
        {"missing key", "[S]\r\nL=v\r\n", "S", "K", def},
        {"key of the next section", "[S]\r\n[T]\r\nK=v\r\n", "S", "K", def},
        {"unclosed section name", "[S\r\nK=v\r\n", "S", "K", def},
        {"empty file", "", "S", "K", def},
        {"Windows-1252", "[S]\r\nK=Caf\xE9 \x80 \x93q\x94\r\n", "S", "K", QString::fromUtf8("Café € “q”")},
        {"UTF-8", "[S]\r\nK=Caf\xC3\xA9 \xE6\x97\xA5\r\n", "S", "K", QString::fromUtf8("Café 日")},
        {"broken UTF-8 reads as Windows-1252", "[S]\r\nK=\xC3\r\n", "S", "K", QString::fromUtf8("Ã")},
        {"UTF-16LE with its mark", Utf16(QStringConverter::Utf16LE, QString::fromUtf8("[S]\r\nK=Café 日\r\n")), "S",
         "K", QString::fromUtf8("Café 日")},
        {"UTF-16BE with its mark", Utf16(QStringConverter::Utf16BE, QString::fromUtf8("[S]\r\nK=Café 日\r\n")), "S",
         "K", QString::fromUtf8("Café 日")},
    };
    // The default is "<default>", so an empty value ("K=") is told apart from a missing key.
    for (const ReadCase &c : cases) {
        IniFile ini(Make(c.file));
        EXPECT_EQ(ini.ReadString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), def), c.expected)
            << c.what;
    }
    // Neither a missing file nor a folder at the path throws when read; both give the default.
    EXPECT_EQ(IniFile(PathOf("none.ini")).ReadString("S", "K", def), def) << "missing file";
    EXPECT_EQ(IniFile(dir.path()).ReadString("S", "K", def), def) << "a folder";
}

// The limit counts UTF-16 units, but a surrogate pair that starts at the limit stays whole.
TEST_F(IniFileTest, ReadStringKeepsTheFirst2047Characters)
{
    // 2046 'a' then é puts é at unit 2047, so left(2047) keeps é and drops the emoji and
    // everything after it.
    const QString longValue = QString(2046, QLatin1Char('a')) + QString::fromUtf8("é😀xyz") + QString(900, 'b');
    IniFile ini(Make("[S]\r\nK=" + longValue.toUtf8() + "\r\nL=" + QByteArray(2047, 'c') + "\r\n"));
    EXPECT_EQ(ini.ReadString("S", "K", ""), longValue.left(2047));
    EXPECT_EQ(ini.ReadString("S", "L", "").size(), 2047);

    // Here the emoji's pair starts at unit 2047: the result is 2048 units long, with the whole
    // pair and not its first half.
    IniFile pair(Make("[S]\r\nK=" + QByteArray(2046, 'a') + QString::fromUtf8("😀z").toUtf8() + "\r\n", "p.ini"));
    EXPECT_EQ(pair.ReadString("S", "K", ""), QString(2046, 'a') + QString::fromUtf8("😀"));
}

// Accepted: optional sign, surrounding blanks, leading zeros, and hex after "$" or "0x"; anything
// outside the signed 32-bit range or with stray characters gives the default -7.
TEST_F(IniFileTest, ReadIntegerTakesSigned32BitNumbersOnly)
{
    const struct
    {
        const char *value;
        int32_t expected;  // -7 is the default
    } cases[] = {
        {"1", 1},
        {"65537", 65537},
        {"0", 0},
        {"-12", -12},
        {"+12", 12},
        {" 12\t", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$1F", 31},
        {"0x1f", 31},
        {"-0X10", -16},
        {"", -7},
        {" ", -7},
        {"yes", -7},
        {"1.5", -7},
        {"12abc", -7},
        {"1 2", -7},
        {"+", -7},
        {"0x", -7},
        {"$G", -7},
        {"2147483648", -7},
        {"-2147483649", -7},
        {"4294967297", -7},
        {"99999999999999999999999", -7},
        {"0xFFFFFFFF", -7},
        {"\xD9\xA3", -7},  // an Arabic-Indic digit is no digit here
    };
    // Each value is wrapped as [S] K=value with CRLF, so only the number's parsing is varied.
    for (const auto &c : cases) {
        IniFile ini(Make(QByteArray("[S]\r\nK=") + c.value + "\r\n"));
        EXPECT_EQ(ini.ReadInteger("S", "K", -7), c.expected) << '"' << c.value << '"';
    }
    EXPECT_EQ(IniFile(Make("[S]\r\n")).ReadInteger("S", "K", -7), -7) << "missing key";
}

// In a new file, sections come in the order of their first write, and each key joins its own
// section; CheckBox3, written after User Info, still lands under CheckBox.
TEST_F(IniFileTest, NewFileTakesTheWriteOrder)
{
    const QString path = PathOf("new.ini");
    IniFile ini(path);
    ini.WriteInteger("CheckBox", "CheckBox1", 1);
    ini.WriteInteger("CheckBox", "CheckBox2", 0);
    ini.WriteString("User Info", "Title", "");
    ini.WriteString("User Info", "URL", "http://x/?a=b");
    ini.WriteInteger("CheckBox", "CheckBox3", -5);
    // Writes live only in the object until UpdateFile, so the file does not exist yet.
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written before UpdateFile";
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(path), "[CheckBox]\r\nCheckBox1=1\r\nCheckBox2=0\r\nCheckBox3=-5\r\n"
                           "[User Info]\r\nTitle=\r\nURL=http://x/?a=b\r\n");
}

// Only the lines written change. The matched line keeps its indent and "  TITLE =" but its old
// value, blanks included, becomes "new". URL goes after "; note", the section's last non-blank
// line, before the blank lines. Only the first CheckBox1 changes. The LF lines keep LF, and
// "last=line" gains CRLF once a line follows it.
TEST_F(IniFileTest, WritingChangesOnlyTheValuesItSets)
{
    const QByteArray before =
        "; made by hand\r\n"
        "\r\n"
        "[Other]\n"
        "Title=not this one\n"
        "\r\n"
        "[user info]\r\n"
        "  TITLE = old value\r\n"
        "Extra=keep\r\n"
        "; note\r\n"
        "\r\n"
        "\r\n"
        "[CheckBox]\r\n"
        "CheckBox1=1\r\n"
        "CheckBox1=duplicate stays\r\n"
        "[Tail]\r\n"
        "last=line";
    const QString path = Make(before);
    IniFile ini(path);
    ini.WriteString("User Info", "Title", "new");
    ini.WriteString("User Info", "URL", "added");
    ini.WriteInteger("CheckBox", "CheckBox1", 0);
    ini.WriteString("Tail", "more", "x");
    ini.WriteString("Fresh", "K", "");
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(path),
              "; made by hand\r\n"
              "\r\n"
              "[Other]\n"
              "Title=not this one\n"
              "\r\n"
              "[user info]\r\n"
              "  TITLE =new\r\n"
              "Extra=keep\r\n"
              "; note\r\n"
              "URL=added\r\n"
              "\r\n"
              "\r\n"
              "[CheckBox]\r\n"
              "CheckBox1=0\r\n"
              "CheckBox1=duplicate stays\r\n"
              "[Tail]\r\n"
              "last=line\r\n"
              "more=x\r\n"
              "[Fresh]\r\n"
              "K=\r\n");

    // Writing the same values again gives the same bytes.
    const QByteArray once = ReadAll(path);
    // Same values saved again give the same bytes, so a save adds no blanks or duplicate lines.
    IniFile again(path);
    again.WriteString("User Info", "Title", "new");
    again.WriteString("Fresh", "K", "");
    again.UpdateFile();
    EXPECT_EQ(ReadAll(path), once);
}

// Reads on the same object see its pending writes and deletions, in any letter case; deleting a
// missing key or section does nothing and does not throw.
TEST_F(IniFileTest, WriteThenReadInTheSameObject)
{
    IniFile ini(PathOf("mem.ini"));
    ini.WriteString("S", "K", " a=b ");
    EXPECT_EQ(ini.ReadString("s", "k", "d"), " a=b ");
    ini.WriteString("S", "K", "");
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "");
    ini.DeleteKey("S", "K");
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
    ini.DeleteKey("S", "missing");
    ini.DeleteKey("missing", "K");
}

// Both K and k go from [S], while [T]'s K stays; dropping the last line "B=4", which had no line
// end, leaves the file ending with K=3's CRLF.
TEST_F(IniFileTest, DeleteKeyRemovesOnlyItsLines)
{
    const QString path = Make("[S]\r\nA=1\r\nK=2\r\nk=again\r\n[T]\r\nK=3\r\nB=4");
    IniFile ini(path);
    ini.DeleteKey("S", "K");
    ini.DeleteKey("T", "B");
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(path), "[S]\r\nA=1\r\n[T]\r\nK=3\r\n");
}

// Deleting keys and adding others in one object: added lines go after the
// section's last line that is still there and not blank, and stay together.
TEST_F(IniFileTest, DeletedLinesMakeRoomForAddedOnes)
{
    // Each case: the file before, the calls on the object, and the exact bytes after UpdateFile.
    const struct
    {
        const char *what;
        QByteArray before;
        std::function<void(IniFile &)> change;
        QByteArray after;
    } cases[] = {
        {"the last key goes: a new one follows the line before it",
         "[S]\r\nA=1\r\n\r\nK=2\r\n\r\n[T]\r\n",
         [](IniFile &ini) {
             // With K gone, A=1 is the last line left that is not blank, so N goes straight after
             // it, ahead of both blank lines.
             ini.DeleteKey("S", "K");
             ini.WriteString("S", "N", "x");
         },
         "[S]\r\nA=1\r\nN=x\r\n\r\n\r\n[T]\r\n"},
        {"lines added before a deletion stay together",
         "[S]\r\nA=1\r\n\r\nK=2\r\n[T]\r\n",
         [](IniFile &ini) {
             // N1 is placed after K, the last non-blank line at that time; N2 then joins N1 rather
             // than moving up after A=1 once K is deleted.
             ini.WriteString("S", "N1", "");
             ini.DeleteKey("S", "K");
             ini.WriteString("S", "N2", "");
         },
         "[S]\r\nA=1\r\n\r\nN1=\r\nN2=\r\n[T]\r\n"},
        {"every line of the name goes, in its first section only",
         "[S]\r\nK.Escaped=1\r\nA=1\r\nk.escaped=2\r\n K.Escaped =3\r\n[T]\r\nK.Escaped=1\r\n[s]\r\nK.Escaped=1\r\n",
         [](IniFile &ini) { ini.DeleteKey("S", "K.Escaped"); },
         "[S]\r\nA=1\r\n[T]\r\nK.Escaped=1\r\n[s]\r\nK.Escaped=1\r\n"},
        {"a deleted key written again is added at the end",
         "[S]\r\nK=1\r\nA=2\r\n",
         [](IniFile &ini) {
             // A deleted key that is written again becomes a new line at the section's end, not
             // its old place.
             ini.DeleteKey("S", "K");
             ini.WriteString("S", "K", "3");
         },
         "[S]\r\nA=2\r\nK=3\r\n"},
        {"the last line goes, without a line end of its own",
         "[S]\r\nA=1\r\nK=2",
         [](IniFile &ini) {
             // Dropping K=2 leaves A=1 with its CRLF as the last line, so the new [T] section
             // follows directly.
             ini.DeleteKey("S", "K");
             ini.WriteString("T", "X", "");
         },
         "[S]\r\nA=1\r\n[T]\r\nX=\r\n"},
        {"keys of a later section of the same name are not the section's",
         "[S]\r\nA=1\r\n[T]\r\n[s]\r\nK=2\r\n",
         [](IniFile &ini) { ini.WriteString("S", "K", "3"); },
         "[S]\r\nA=1\r\nK=3\r\n[T]\r\n[s]\r\nK=2\r\n"},
        {"a section with nothing but blank lines",
         "[S]\r\n\r\n \r\n[T]",
         [](IniFile &ini) {
             // In a section of nothing but blank lines the new key goes straight after the header;
             // [T], which had no line end, gets CRLF before its new key.
             ini.WriteString("S", "K", "1");
             ini.WriteString("T", "K", "2");
         },
         "[S]\r\nK=1\r\n\r\n \r\n[T]\r\nK=2\r\n"},
    };
    for (const auto &c : cases) {
        const QString path = Make(c.before);
        IniFile ini(path);
        c.change(ini);
        ini.UpdateFile();
        EXPECT_EQ(ReadAll(path), c.after) << c.what;
    }
}

// A CR or LF would split the value into another line, so WriteString throws at once rather than at
// save.
TEST_F(IniFileTest, ValueWithALineBreakIsRefused)
{
    IniFile ini(PathOf("x.ini"));
    EXPECT_THROW(ini.WriteString("S", "K", "a\nb"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S", "K", "a\rb"), std::invalid_argument);
}

// How the file's bytes come out, by what it held and what is written.
TEST_F(IniFileTest, EncodingKeepsEveryCharacterAndTheFilesOwnBytes)
{
    // A comment with characters outside Windows-1252 forces UTF-16 to stay; only K's value differs
    // between the two texts.
    const QString before16 = QString::fromUtf8("; caf\u00e9 \u65e5\r\n[S]\r\nK=x\r\n");
    const QString after16 = QString::fromUtf8("; caf\u00e9 \u65e5\r\n[S]\r\nK=\u00e9 \U0001F600\r\n");
    // Rules traced by the cases: a new file uses Windows-1252 when every character fits and its
    // bytes would not also read as UTF-8, otherwise UTF-8. A Windows-1252 file keeps its bytes
    // until a character does not fit, then the whole file, other lines too, becomes UTF-8. A mark,
    // UTF-8 or UTF-16, is kept, with the file's encoding.
    const struct
    {
        const char *what;
        QByteArray before;
        QString value;  // written to [S] K
        QByteArray after;
    } cases[] = {
        {"fits Windows-1252: written in it", "", QString::fromUtf8("Café €"), "[S]\r\nK=Caf\xE9 \x80\r\n"},
        {"does not fit: UTF-8", "", QString::fromUtf8("日本 é"), "[S]\r\nK=\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9\r\n"},
        {"its bytes would read as UTF-8: UTF-8", "", QString::fromUtf8("Ã© ï»¿"),
         "[S]\r\nK=\xC3\x83\xC2\xA9 \xC3\xAF\xC2\xBB\xC2\xBF\r\n"},
        {"Windows-1252 file keeps its bytes", "; caf\xE9 \x81\x8D\x8F\x90\x9D\r\n[S]\r\nK=x\r\n",
         QString::fromUtf8("é"),
         "; caf\xE9 \x81\x8D\x8F\x90\x9D\r\n[S]\r\nK=\xE9\r\n"},
        {"Windows-1252 file turns UTF-8 for a new character", "; caf\xE9 \x80\x81\r\n[S]\r\nK=x\r\n",
         QString::fromUtf8("日"), "; caf\xC3\xA9 \xE2\x82\xAC\xC2\x81\r\n[S]\r\nK=\xE6\x97\xA5\r\n"},
        {"UTF-8 lines of others stay UTF-8", "; caf\xC3\xA9\r\n[S]\r\nK=\xE6\x97\xA5\r\n", QString::fromUtf8("é"),
         "; caf\xC3\xA9\r\n[S]\r\nK=\xC3\xA9\r\n"},
        {"only our own value was UTF-8", "[S]\r\nK=\xE6\x97\xA5\r\n", QString::fromUtf8("é"), "[S]\r\nK=\xE9\r\n"},
        {"byte-order mark stays", "\xEF\xBB\xBF[S]\r\nK=x\r\n", QString::fromUtf8("é"),
         "\xEF\xBB\xBF[S]\r\nK=\xC3\xA9\r\n"},
        {"UTF-16LE with its mark stays UTF-16LE", Utf16(QStringConverter::Utf16LE, before16),
         QString::fromUtf8("é 😀"), Utf16(QStringConverter::Utf16LE, after16)},
        {"UTF-16BE with its mark stays UTF-16BE", Utf16(QStringConverter::Utf16BE, before16),
         QString::fromUtf8("é 😀"), Utf16(QStringConverter::Utf16BE, after16)},
    };
    for (const auto &c : cases) {
        const QString path = Make(c.before);
        // An empty "before" means no file at all, so these cases check how a brand new file is
        // encoded.
        if (c.before.isEmpty())
            QFile::remove(path);
        IniFile ini(path);
        ini.WriteString("S", "K", c.value);
        ini.UpdateFile();
        EXPECT_EQ(ReadAll(path), c.after) << c.what;
        // Reading the saved file back must give the value written, so each encoding chosen
        // round-trips.
        EXPECT_EQ(IniFile(path).ReadString("S", "K", ""), c.value) << c.what;
    }
}

// The units in UTF-16 of that byte order as they stand, a surrogate without
// its pair too.
QByteArray Units(std::u16string_view units, bool littleEndian)
{
    // Each unit is written as two bytes, low byte first when littleEndian; nothing is checked, so
    // a lone surrogate goes into the bytes as it is.
    QByteArray bytes;
    for (const char16_t u : units) {
        bytes += char(littleEndian ? u & 0xFF : u >> 8);
        bytes += char(littleEndian ? u >> 8 : u & 0xFF);
    }
    return bytes;
}

// A UTF-16 file keeps every unit of the lines a save does not write, even
// those that are no text (a surrogate without its pair), and an odd last byte
// stays the file's last; a value read with such a unit is written back as it
// was.
TEST_F(IniFileTest, Utf16FilesKeepEveryUnitOfTheLinesASaveDoesNotWrite)
{
    // oddByte is appended after the units, making the file's length odd; section says where K is
    // set.
    const struct
    {
        const char *what;
        std::u16string before;
        QByteArray oddByte;
        const char *section;  // where K becomes "new"
        std::u16string after;
    } cases[] = {
        {"a high surrogate alone in a comment", u"\xFEFF; \xD800x\r\n[S]\r\nK=old\r\n", "", "S",
         u"\xFEFF; \xD800x\r\n[S]\r\nK=new\r\n"},
        {"low surrogates alone", u"\xFEFF;\xDC00\xDC01\r\n[S]\r\nK=old\r\n", "", "S",
         u"\xFEFF;\xDC00\xDC01\r\n[S]\r\nK=new\r\n"},
        {"a pair the wrong way round", u"\xFEFF;\xDC00\xD800\r\n[S]\r\nK=old\r\n", "", "S",
         u"\xFEFF;\xDC00\xD800\r\n[S]\r\nK=new\r\n"},
        {"a high surrogate alone at the end", u"\xFEFF[S]\r\nK=old\r\n;\xDBFF", "", "S",
         u"\xFEFF[S]\r\nK=new\r\n;\xDBFF"},
        {"an odd last byte", u"\xFEFF[S]\r\nK=old\r\n; x", "\x01", "S", u"\xFEFF[S]\r\nK=new\r\n; x"},
        {"an odd last byte, and a section the save adds", u"\xFEFF[S]\r\nK=old\r\n", "\x01", "T",
         u"\xFEFF[S]\r\nK=old\r\n[T]\r\nK=new\r\n"},
    };
    for (const bool littleEndian : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (littleEndian ? ", UTF-16LE" : ", UTF-16BE"));
            // The file is the encoded units, then the odd byte if any.
            const QString path = Make(Units(c.before, littleEndian) + c.oddByte);
            IniFile ini(path);
            ini.WriteString(c.section, "K", "new");
            ini.UpdateFile();
            // Lone surrogates and the odd last byte must survive byte for byte, and an added
            // section goes before that last byte.
            EXPECT_EQ(ReadAll(path), Units(c.after, littleEndian) + c.oddByte);
        }
        SCOPED_TRACE(littleEndian ? "a value with a surrogate alone, UTF-16LE" : "the same, UTF-16BE");
        // A value holding a lone high surrogate: reading keeps the unit, and writing the same
        // value must give the same bytes.
        const QByteArray before = Units(u"\xFEFF[S]\r\nK=a\xD800" u"b\r\n", littleEndian);
        const QString path = Make(before);
        IniFile ini(path);
        const QString value = ini.ReadString("S", "K", "");
        EXPECT_EQ(value, QString::fromUtf16(u"a\xD800" u"b"));
        ini.WriteString("S", "K", value);
        ini.UpdateFile();
        EXPECT_EQ(ReadAll(path), before);
    }
}

// A UTF-8 byte-order mark says UTF-8, whatever follows it: it is never part
// of the first line, a byte that is not UTF-8 reads as its Windows-1252
// character, and a save keeps the mark and every byte of the lines it does
// not write, and writes its values in UTF-8.
TEST_F(IniFileTest, Utf8MarkIsNoPartOfTheFirstLineWhateverFollows)
{
    // After the mark, K's line mixes a stray byte with a valid UTF-8 pair; the expected "Café é"
    // shows each part read on its own terms.
    const QByteArray before = "\xEF\xBB\xBF[S]\r\nK=Caf\xE9 \xC3\xA9\r\n; \x81\xC3\r\nL=x\r\n";
    const QString path = Make(before);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "K", "<default>"), QString::fromUtf8("Café é"));
    EXPECT_EQ(ini.ReadString("S", "L", "<default>"), "x");
    ini.WriteString("S", "L", QString::fromUtf8("é"));
    ini.WriteString("S", "M", "1");
    ini.WriteString("T", "K", "2");
    ini.UpdateFile();
    // K's line and the comment keep their exact bytes; L's new value is UTF-8, and M and [T] are
    // appended after the last non-blank line.
    const QByteArray after =
        "\xEF\xBB\xBF[S]\r\nK=Caf\xE9 \xC3\xA9\r\n; \x81\xC3\r\nL=\xC3\xA9\r\nM=1\r\n[T]\r\nK=2\r\n";
    EXPECT_EQ(ReadAll(path), after);

    // A second object reads é back from UTF-8 and saving it again changes nothing.
    IniFile again(path);
    EXPECT_EQ(again.ReadString("S", "L", ""), QString::fromUtf8("é"));
    again.WriteString("S", "L", QString::fromUtf8("é"));
    again.UpdateFile();
    EXPECT_EQ(ReadAll(path), after) << "saving twice gives the same file";

    // The mark followed by blanks and a section, and the mark followed by a key before any
    // section, both still read the bytes after the mark.
    EXPECT_EQ(IniFile(Make("\xEF\xBB\xBF  [S]\r\nK=\xFF\r\n")).ReadString("s", "k", ""), QString::fromUtf8("ÿ"))
        << "an indented first section";
    EXPECT_EQ(IniFile(Make("\xEF\xBB\xBFK=1\r\n[S]\r\nK=\x80\r\n")).ReadString("S", "K", ""), QString::fromUtf8("€"))
        << "a key before any section";
}

// Names match in any letter case, beyond ASCII too, in either encoding of the
// file; the first section and the first key of a name count.
TEST_F(IniFileTest, NamesBeyondAsciiMatchInAnyLetterCase)
{
    // The same names in two encodings, each with a second section that differs only in letter
    // case.
    const struct
    {
        const char *what;
        QByteArray file;
    } files[] = {
        {"Windows-1252", "[Gr\xF6\xDF" "e]\r\nStra\xDF" "e=1\r\n[GR\xD6\xDF" "E]\r\nstra\xDF" "e=2\r\n"},
        {"UTF-8", "[Gr\xC3\xB6\xC3\x9F" "e]\r\nStra\xC3\x9F" "e=1\r\n[GR\xC3\x96\xC3\x9F" "E]\r\nstra\xC3\x9F" "e=2\r\n"},
    };
    for (const auto &f : files) {
        const QString path = Make(f.file);
        IniFile ini(path);
        // Case folding beyond ASCII matches both sections, but the first one counts, so "1" and
        // not "2".
        EXPECT_EQ(ini.ReadString(QString::fromUtf8("gRÖße"), QString::fromUtf8("STRAßE"), ""), "1") << f.what;
        EXPECT_EQ(ini.ReadString(QString::fromUtf8("Größe"), QString::fromUtf8("\u212A"), "d"), "d") << f.what;
        // "GRÖßE" matches the first section, so its Straße line changes from 1 to 3.
        ini.WriteString(QString::fromUtf8("GRÖßE"), QString::fromUtf8("straße"), "3");
        ini.WriteString(QString::fromUtf8("größe"), QString::fromUtf8("\u212A"), "4");  // KELVIN SIGN
        ini.UpdateFile();
        IniFile back(path);
        EXPECT_EQ(back.ReadString(QString::fromUtf8("Größe"), QString::fromUtf8("Straße"), ""), "3") << f.what;
        // The key written as KELVIN SIGN is found by plain "k", so its name folds to k.
        EXPECT_EQ(back.ReadString(QString::fromUtf8("Größe"), "k", ""), "4") << f.what << ": K folds to k";
        EXPECT_EQ(back.ReadString(QString::fromUtf8("Größe"), QString::fromUtf8("\u212A"), ""), "4") << f.what;
    }
}

// Thousands of sections and keys, some names again in another letter case:
// every value is found, and a save changes only what it writes.
TEST_F(IniFileTest, ManySectionsKeepEveryBehaviour)
{
    // Each section S<n> has K=<n> and k=again; every seventh n also has a later section s<n>
    // holding K and L.
    constexpr int Count = 5000;
    QByteArray before;
    for (int n = 0; n < Count; ++n)
        before += "[S" + QByteArray::number(n) + "]\r\nK=" + QByteArray::number(n) + "\r\nk=again\r\n\r\n";
    for (int n = 0; n < Count; n += 7)
        before += "[s" + QByteArray::number(n) + "]\r\nK=later\r\nL=later\r\n";
    const QString path = Make(before);
    IniFile ini(path);
    // "s<n>"/"k" must find K=<n>: the first section and the first key of the name win, over 5000
    // sections.
    for (int n = 0; n < Count; n += 3)
        ASSERT_EQ(ini.ReadString(QStringLiteral("s%1").arg(n), "k", ""), QString::number(n)) << n;
    // S7's later s7 has L, but only the first section of a name is searched.
    EXPECT_EQ(ini.ReadString("S7", "L", "none"), "none") << "a later section of the same name is not its";
    // S5000 does not exist yet, so the default comes back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S%1").arg(Count), "K", "none"), "none");

    ini.WriteString("S4000", "K", "new");
    // N goes after k=again, the section's last non-blank line, before its blank line.
    ini.WriteString("S4000", "N", "added");
    // Deleting K also drops k=again, a line of the same name, so K=back follows the header and the
    // result is "[S12]\r\nK=back\r\n" and then the old blank line.
    ini.DeleteKey("S12", "K");
    ini.WriteString("S12", "K", "back");
    // Three new sections, appended after the last of the later s<n> sections.
    for (int n = Count; n < Count + 3; ++n)
        ini.WriteString(QStringLiteral("S%1").arg(n), "K", QString::number(n));
    ini.UpdateFile();

    QByteArray after = before;
    after.replace("[S4000]\r\nK=4000\r\nk=again\r\n", "[S4000]\r\nK=new\r\nk=again\r\nN=added\r\n");
    after.replace("[S12]\r\nK=12\r\nk=again\r\n", "[S12]\r\nK=back\r\n");
    for (int n = Count; n < Count + 3; ++n)
        after += "[S" + QByteArray::number(n) + "]\r\nK=" + QByteArray::number(n) + "\r\n";
    EXPECT_EQ(ReadAll(path), after);
}

TEST_F(IniFileTest, SaveKeepsThePermissions)
{
    const QString path = Make("[S]\r\nK=1\r\n");
    // Mode 0640 set before the save must still be there after it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    IniFile ini(path);
    ini.WriteString("S", "K", "2");
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(path), "[S]\r\nK=2\r\n");
    const QFile::Permissions modeBits(0xF0FF);  // owner, group, others; not the current user's
    EXPECT_EQ(QFile::permissions(path) & modeBits,
              QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
}

// The link must stay a link and the text must go into its target.
TEST_F(IniFileTest, SaveFollowsASymbolicLink)
{
    const QString target = Make("[S]\r\nK=1\r\n", "target.ini");
    const QString link = PathOf("link.ini");
    ASSERT_TRUE(QFile::link(target, link));
    IniFile ini(link);
    ini.WriteString("S", "K", "2");
    ini.UpdateFile();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), "[S]\r\nK=2\r\n");
}

// A project of about 8 KB, and a save that makes it longer.
QByteArray SomeProject()
{
    // K=old comes first so a write of K grows the file near its start; lines of 60 letters follow
    // until the file is 8000 bytes or more.
    QByteArray bytes = "[S]\r\nK=old\r\n";
    for (int i = 0; bytes.size() < 8000; ++i)
        bytes += "Line" + QByteArray::number(i) + "=" + QByteArray(60, char('a' + i % 26)) + "\r\n";
    return bytes;
}

// Passes only when UpdateFile throws with exactly "Unable to write to " plus the path given.
void ExpectUnableToWrite(IniFile &ini, const QString &path)
{
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "no failure for " << path.toStdString();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message.toStdString(), ("Unable to write to " + path).toStdString());
    }
}

// The system takes no more bytes: none at all, some of them, all but the last.
TEST_F(IniFileTest, RefusedWriteLeavesTheFileByteForByte)
{
    const QByteArray before = SomeProject();
    const QString longer(4000, QLatin1Char('n'));
    // The new size is the old size, minus the 3 bytes of "old", plus 4000 one-byte 'n' characters.
    const qsizetype newSize = before.size() - 3 + longer.size();
    // Limits of no bytes, one block, and all but the last byte of the new file.
    for (const rlim_t limit : {rlim_t(0), rlim_t(4096), rlim_t(newSize - 1)}) {
        SCOPED_TRACE(limit);
        const QString path = Make(before, QStringLiteral("p.twk"));
        IniFile ini(path);
        ini.WriteString("S", "K", longer);
        {
            // The block ends before the checks below, so full is destroyed before the file is read
            // back.
            FileSizeLimit full(limit);
            ExpectUnableToWrite(ini, path);
        }
        EXPECT_EQ(ReadAll(path), before);
        // Only p.twk remains: no partly written file is left in the folder after a refusal.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.twk"})
            << "no temporary file is left";
    }
}

TEST_F(IniFileTest, SaveOnAFullDiskLeavesTheFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString disk = PathOf("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    const QByteArray diskPath = QFile::encodeName(disk);
    // A tmpfs of 64k fills quickly, so a real out-of-space error can be reached.
    if (mount("tmpfs", diskPath.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mount is not permitted here";
    // The destructor detaches the mount even when an ASSERT ends the test early.
    struct Unmount
    {
        QByteArray path;
        ~Unmount() { umount2(path.constData(), MNT_DETACH); }
    } unmount{diskPath};

    const QByteArray before = SomeProject();
    const QString path = disk + QStringLiteral("/p.twk");
    Make(before, QStringLiteral("disk/p.twk"));
    // Fill the rest of the disk.
    const int filler = open(QFile::encodeName(disk + QStringLiteral("/filler")).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(filler, 0);
    const QByteArray block(4096, 'f');
    // Blocks are written until write returns 0 or -1, so the disk has no room left for the save.
    while (write(filler, block.constData(), block.size()) > 0) {
    }
    close(filler);

    IniFile ini(path);
    ini.WriteString("S", "K", "new");
    ExpectUnableToWrite(ini, path);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "p.twk"}))
        << "no temporary file is left";
}

// Root saving a user's project must not hand it over to root.
TEST_F(IniFileTest, SaveKeepsOwnerGroupAndMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const QString path = Make("[S]\r\nK=1\r\n");
    const QByteArray native = QFile::encodeName(path);
    // The file is given an owner and group that are not root's, to see that root's save does not
    // take it.
    ASSERT_EQ(chown(native.constData(), 12345, 12345), 0);
    ASSERT_EQ(chmod(native.constData(), 0640), 0);
    IniFile ini(path);
    ini.WriteString("S", "K", "2");
    ini.UpdateFile();
    struct stat after = {};
    ASSERT_EQ(stat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_uid, 12345u);
    EXPECT_EQ(after.st_gid, 12345u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(path), "[S]\r\nK=2\r\n");
}

TEST_F(IniFileTest, FailedSaveReportsThePathAndLeavesTheFile)
{
    const QByteArray before = "[S]\r\nK=old\r\n";
    const QString readOnly = Make(before, "ro.twk");
    // Three paths that cannot be saved: a file without write permission, a folder, and a path in a
    // missing folder.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
    const QString folder = PathOf("folder.twk");
    QDir().mkdir(folder);
    const QString noFolder = PathOf("missing/p.twk");

    for (const QString &path : {readOnly, folder, noFolder}) {
        IniFile ini(path);
        ini.WriteString("S", "K", "new");
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no failure for " << path.toStdString();
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message, "Unable to write to " + path);
        }
    }
    EXPECT_EQ(ReadAll(readOnly), before);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(noFolder));
    // QDir::Files leaves out folder.twk, so one entry means only ro.twk is there and no leftover
    // file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
}

}  // namespace
