#include "platform/IniFile.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <limits>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/FileReplace.h"
#include "platform/Utf16.h"
#include "platform/Windows1252.h"

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView TrimBlanks(QStringView s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && IsBlank(s[from]))
        ++from;
    while (to > from && IsBlank(s[to - 1]))
        --to;
    return s.sliced(from, to - from);
}

// The first `max` characters (code points: a surrogate pair is never split).
QStringView CutToCharacters(QStringView s, qsizetype max)
{
    if (s.size() <= max)
        return s;
    qsizetype i = 0;
    for (qsizetype n = 0; n < max && i < s.size(); ++n)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.first(i);
}

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool ParseInteger(QStringView text, int32_t &result)
{
    QStringView s = TrimBlanks(text);
    bool negative = false;
    if (s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-'))) {
        negative = s[0] == QLatin1Char('-');
        s = s.sliced(1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s = s.sliced(1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.sliced(2);
    }
    if (s.isEmpty())
        return false;
    // Up to 2^31, the magnitude of the smallest value.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (const QChar c : s) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return false;
        value = value * base + digit;
        if (value > limit)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return false;
    result = static_cast<int32_t>(value);
    return true;
}

bool HasNonAscii(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

bool HasNonAscii(QByteArrayView s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return uchar(c) >= 0x80; });
}

// Checked piece by piece, so that a large file is not decoded for it. A piece
// ends before a byte that starts a character, so no valid character is split.
bool IsUtf8(QByteArrayView bytes)
{
    constexpr qsizetype Piece = 64 * 1024;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    std::vector<QChar> out(utf8.requiredSpace(Piece + 4));
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype to = std::min(bytes.size(), from + Piece);
        for (int back = 0; back < 3 && to < bytes.size() && (uchar(bytes[to]) & 0xC0) == 0x80; ++back)
            --to;
        utf8.appendToBuffer(out.data(), bytes.sliced(from, to - from));
        if (utf8.hasError())
            return false;
        from = to;
    }
    return true;
}

// UTF-8 where the bytes are UTF-8; any other byte stands for its Windows-1252
// character. For a file that a UTF-8 byte-order mark starts but that is not
// UTF-8 throughout.
QString DecodeUtf8OrWindows1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto *d = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const uchar lead = d[i];
        int length = 0;
        char32_t c = 0, least = 0;
        if (lead < 0x80) {
            text += QChar(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, least = 0x10000;
        }
        bool valid = length > 0 && length <= size - i;
        for (int k = 1; valid && k < length; ++k) {
            valid = (d[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (d[i + k] & 0x3F);
        }
        // No overlong form, no surrogate, nothing beyond U+10FFFF.
        valid = valid && c >= least && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!valid) {
            text += Windows1252Character(lead);
            ++i;
        } else if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
            i += length;
        } else {
            text += QChar(char16_t(c));
            i += length;
        }
    }
    return text;
}

// The bytes of the text as it is kept: UTF-8 (a byte that is not UTF-8 as
// its Windows-1252 character), or else Windows-1252.
QString Decode(QByteArrayView bytes, bool utf8)
{
    if (!utf8)
        return DecodeWindows1252(bytes);
    // A byte-order mark inside a value is a character of the value.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    return decoder.hasError() ? DecodeUtf8OrWindows1252(bytes) : text;
}

char16_t FoldAscii(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
}

// A name as it is matched: case-folded, into a buffer that is used again.
void FoldAscii(QByteArrayView name, QString &out)
{
    out.resize(name.size());
    QChar *o = out.data();
    for (const char c : name)
        *o++ = QChar(FoldAscii(char16_t(uchar(c))));
}

void Fold(QByteArrayView name, bool utf8, QString &out)
{
    if (HasNonAscii(name))
        out = Decode(name, utf8).toCaseFolded();
    else
        FoldAscii(name, out);
}

void Fold(QStringView name, QString &out)
{
    if (HasNonAscii(name)) {
        out = name.toString().toCaseFolded();
        return;
    }
    out.resize(name.size());
    std::transform(name.begin(), name.end(), out.begin(), [](QChar c) { return QChar(FoldAscii(c.unicode())); });
}

// Whether a name of the file folds to `folded`. Its ASCII characters are
// compared as they stand, each folding to one character; the rest of a name
// beyond ASCII is folded first (K, the Kelvin sign, folds to k), into `buffer`.
bool FoldsTo(QByteArrayView name, bool utf8, QStringView folded, QString &buffer)
{
    qsizetype i = 0;
    for (; i < name.size(); ++i) {
        const auto c = uchar(name[i]);
        if (c >= 0x80)
            break;
        if (i >= folded.size() || FoldAscii(c) != folded[i].unicode())
            return false;
    }
    if (i == name.size())
        return folded.size() == name.size();
    Fold(name, utf8, buffer);
    return buffer == folded;
}

enum class Kind : uint8_t { Other, Section, Key };

// What one line is (without its line end), with its name and where its value
// starts, as offsets into the line. In UTF-8 and in Windows-1252 alike the
// bytes of "[", "]", "=", ";", blanks and line ends stand for nothing else.
template <typename View>
struct LineParts
{
    Kind kind = Kind::Other;
    View name;
    qsizetype valueStart = 0;
};

template <typename View, typename Char>
LineParts<View> ParseLine(View line, qsizetype skip)
{
    auto blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
    LineParts<View> parts;
    qsizetype from = skip;
    while (from < line.size() && blank(line[from]))
        ++from;
    const View rest = line.sliced(from);
    if (!rest.isEmpty() && rest[0] == Char('[')) {
        qsizetype close = rest.size() - 1;
        while (close > 0 && rest[close] != Char(']'))
            --close;
        if (close > 0) {
            parts.kind = Kind::Section;
            parts.name = rest.sliced(1, close - 1);
        }
        return parts;
    }
    if (!rest.isEmpty() && rest[0] == Char(';'))
        return parts;
    qsizetype eq = 0;
    while (eq < rest.size() && rest[eq] != Char('='))
        ++eq;
    if (eq == rest.size())
        return parts;
    qsizetype nameFrom = 0, nameTo = eq;
    while (nameFrom < nameTo && blank(rest[nameFrom]))
        ++nameFrom;
    while (nameTo > nameFrom && blank(rest[nameTo - 1]))
        --nameTo;
    if (nameTo > nameFrom) {
        parts.kind = Kind::Key;
        parts.name = rest.sliced(nameFrom, nameTo - nameFrom);
        parts.valueStart = from + eq + 1;
    }
    return parts;
}

LineParts<QByteArrayView> ParseLine(QByteArrayView line, qsizetype skip)
{
    return ParseLine<QByteArrayView, char>(line, skip);
}

// A line we add: a name and "=" are parsed as the file's own lines are.
LineParts<QStringView> ParseLine(QStringView line)
{
    return ParseLine<QStringView, QChar>(line, 0);
}

bool IsBlankLine(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Whether the line may open a section: its first character that is not blank is "[".
bool MayOpenSection(QByteArrayView line, qsizetype skip)
{
    for (qsizetype i = skip; i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t')
            return line[i] == '[';
    return false;
}

// Walks the lines of a text: [start, end) is the line, next the start of the
// line after it (its line end in between).
struct LineWalk
{
    QByteArrayView text;
    qsizetype start = 0, end = 0, next = 0;

    bool Next()
    {
        start = next;
        if (start >= text.size())
            return false;
        const char *d = text.data();
        end = start;
        while (end < text.size() && d[end] != '\n' && d[end] != '\r')
            ++end;
        next = end;
        if (next < text.size()) {
            ++next;
            if (d[end] == '\r' && next < text.size() && d[next] == '\n')
                ++next;
        }
        return true;
    }
    QByteArrayView Line() const { return text.sliced(start, end - start); }
};

enum class Encoding : uint8_t { Windows1252, Utf8, Utf16LE, Utf16BE };

bool ReadWhole(int fd, qsizetype expected, QByteArray &bytes)
{
    // One byte more than expected, so that the end shows without growing.
    bytes.resize(expected + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        filled += n;
    }
    bytes.truncate(filled);
    return true;
}

// Where the text with our changes is put together, in one encoding.
struct Output
{
    bool utf8 = false;      // what is put out
    bool fromUtf8 = false;  // what the file's own bytes are
    bool utf16 = false;     // kept for a UTF-16 file (platform/Utf16.h)
    QByteArray bytes;
    bool foreignNonAscii = false;  // the file's own bytes put out hold some

    void Own(QByteArrayView piece)
    {
        const bool nonAscii = HasNonAscii(piece);
        foreignNonAscii = foreignNonAscii || nonAscii;
        if (nonAscii && utf8 && !fromUtf8)
            AppendWindows1252AsUtf8(bytes, piece);
        else
            bytes += piece;  // UTF-8 of others never goes into Windows-1252 (see Bytes)
    }
    void Ours(QStringView text)
    {
        if (HasNonAscii(text) && utf16)
            AppendKept(bytes, text);
        else if (HasNonAscii(text))
            bytes += utf8 ? text.toUtf8() : EncodeWindows1252(text);
        else
            for (const QChar c : text)
                bytes += char(c.unicode());
    }
};

// A table of entry numbers by the hash of their names, open addressing with
// at least half its slots free. The names stay where they are; a slot holds
// an entry's number and hash in 8 bytes. For the few sections and keys looked
// up.
class HashIndex
{
public:
    // The entry of this hash that `same` takes for the name, or -1.
    template <typename Same>
    int32_t Find(uint32_t hash, Same same) const
    {
        if (slots_.empty())
            return -1;
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask; slots_[i].entry != 0; i = (i + 1) & mask)
            if (slots_[i].hash == hash && same(int32_t(slots_[i].entry - 1)))
                return int32_t(slots_[i].entry - 1);
        return -1;
    }

    // Room for this many entries without growing.
    void Reserve(qsizetype count)
    {
        size_t size = 16;
        while (size < 2 * size_t(count))
            size *= 2;
        if (size > slots_.size()) {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(size, Slot{});
            for (const Slot &s : old)
                if (s.entry != 0)
                    Place(s.hash, s.entry);
        }
    }

    // An entry that is not in the table yet.
    void Insert(uint32_t hash, int32_t entry)
    {
        if (2 * (used_ + 1) > slots_.size())
            Reserve(qsizetype(2 * (used_ + 1)));
        Place(hash, uint32_t(entry) + 1);
        ++used_;
    }

private:
    struct Slot
    {
        uint32_t entry = 0;  // the entry's number + 1; 0: free
        uint32_t hash = 0;
    };

    void Place(uint32_t hash, uint32_t entry)
    {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].entry != 0)
            i = (i + 1) & mask;
        slots_[i] = {entry, hash};
    }

    std::vector<Slot> slots_;  // a power of two of them
    size_t used_ = 0;
};

}  // namespace

// The file's text as read, and our changes to it, kept apart until the save.
// The text is kept in the file's own bytes, Windows-1252 or UTF-8 (a UTF-16
// file as UTF-8 that keeps its every unit, turned back at the save:
// platform/Utf16.h), so that a large file is neither copied nor widened.
//
// The index costs at most 8 bytes for each line that opens a section, and
// nothing on the heap of its own: bits of the hash of the section's folded
// name and where the name stands, in one list ordered by them. A section is
// indexed further when it is first looked up (the program looks up 12): where
// it ends, and at most 8 bytes for each of its key lines, in one list for all
// such sections. Keys looked up, what is written, and lines and sections
// added are kept beside.
struct IniFile::Text
{
    static constexpr int32_t Untouched = -1, Deleted = -2;
    // A key looked up: the first line of its name in its section.
    struct Key
    {
        qsizetype name = 0, nameSize = 0;
        qsizetype valueStart = 0;  // its value runs to the end of its line
        int32_t section = 0;       // its Detail
        int32_t state = Untouched;  // or Deleted (every line of the name), or the number of the value written
    };
    // A line we add to a section.
    struct Added
    {
        QString line;
        QString name;  // folded; empty when the line is no key
        qsizetype valueStart = 0;
    };
    // A section looked up, written or added.
    struct Detail
    {
        qsizetype name = -1, nameSize = 0;  // in the text; -1: a section we add
        qsizetype keysFrom = 0, keysTo = 0;  // its key lines in keyLines
        qsizetype body = 0;  // where its first line after the header starts
        qsizetype end = 0;   // where the next section's header starts, or the text ends
        // Where added lines go: just after its last line that is not blank.
        qsizetype anchor = 0;
        bool anchorChecked = true;  // the line before the anchor is still there
        bool edited = false;        // some key of it is written or deleted
        std::vector<Added> added;
        QString headerLine;  // of a section we add
        QString addedName;   // of a section we add, folded
    };
    // A value found: in the file's bytes (to the end of its line) or in a
    // text of ours.
    struct Value
    {
        qsizetype own = -1;
        const QString *ours = nullptr;
        qsizetype oursFrom = 0;
    };

    // A line that opens a section, or a key line, in 64 bits: 24 bits from
    // the hash of its folded name, then where the name starts (40 bits: a
    // text of up to 1 TiB).
    static constexpr int OffsetBits = 40;
    static constexpr uint64_t OffsetMask = (uint64_t(1) << OffsetBits) - 1;

    QByteArray text;
    Encoding encoding = Encoding::Windows1252;
    bool utf8 = false;        // the text is kept in UTF-8
    QByteArray oddByte;       // the last byte of a UTF-16 file of an odd size
    bool unreadable = false;  // exists but could not be read
    std::vector<uint64_t> sectionLines;  // in ascending order: by hash, then in the file's order
    std::deque<Detail> details;          // sections looked up; those we add in their order
    HashIndex detailIndex;               // by name
    std::vector<uint64_t> keyLines;      // of each section looked up, in the same order
    std::vector<Key> keys;
    HashIndex keyIndex;            // by section and name
    std::vector<QString> written;  // values written to keys of the file
    size_t seed = QHashSeed::globalSeed();
    mutable QString folded, buffer;  // names being matched

    void Decode();
    // A byte-order mark at the start belongs to no line.
    qsizetype Skip(qsizetype lineStart) const
    {
        return utf8 && lineStart == 0 && text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    }
    QByteArrayView View(qsizetype from, qsizetype size) const { return QByteArrayView(text).sliced(from, size); }
    // The hash of the name in `folded`.
    size_t NameHash() const { return qHash(QStringView(folded), seed); }
    // The hash's bits in a line's entry (every bit of the hash moves them, so
    // a 32-bit hash serves too).
    static uint64_t LineBits(size_t hash) { return uint64_t(hash) * 0x9E3779B97F4A7C15ULL & ~OffsetMask; }
    uint32_t KeyHash(int32_t section) const
    {
        return uint32_t(qHash(QStringView(folded), seed ^ (size_t(section) * 0x9E3779B97F4A7C15ULL)));
    }
    // The last few names listed, by the low bits of their hashes.
    struct Recent
    {
        size_t hash = 0;
        qsizetype at = -1, size = 0;
    };
    using RecentNames = std::array<Recent, 256>;
    // Whether a line remembered in `recent` has the name in `folded`; if
    // none does, the line of that name at `at` is remembered. A later line of
    // a name is never looked up, so a file that repeats a few names over and
    // over lists each of them once.
    bool SeenBefore(RecentNames &recent, size_t hash, qsizetype at, qsizetype size) const;
    template <typename Take>
    void ForEachSectionLine(Take take) const;
    void Index();
    // The name of the section whose line has its name start here.
    QByteArrayView SectionNameAt(qsizetype at) const;
    // The section of the name in `folded` (its Detail), or -1.
    int32_t FindSection(size_t hash);
    int32_t FindSection(const QString &name)
    {
        Fold(name, folded);
        return FindSection(NameHash());
    }
    // A section of that name (its Detail), added at the end of the file.
    int32_t AddSection(const QString &name);
    void IndexKeys(int32_t section);
    // The name of the key whose line has its name start here, and where its
    // value starts.
    QByteArrayView KeyNameAt(qsizetype at, qsizetype &valueStart) const;
    // The key of the name in `folded`, or -1: among the keys looked up, or
    // else among the section's lines (it is then one of those looked up).
    int32_t KnownKey(int32_t section, uint32_t hash) const;
    int32_t FindKey(int32_t section);
    std::optional<Value> Find(const QString &section, const QString &key);
    // Where the line that holds `from` ends, looking no further than `most` bytes.
    qsizetype LineEnd(qsizetype from, qsizetype most) const;
    bool Utf16() const { return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE; }
    // The file's own bytes of a value as text.
    QString DecodeOwn(QByteArrayView bytes) const { return Utf16() ? DecodeKept(bytes) : ::Decode(bytes, utf8); }
    QString Whole(const Value &v) const;
    QString First(const Value &v, qsizetype max) const;
    void MoveAnchorBackOverGoneLines(int32_t section);
    void Put(Output &out) const;
    QByteArray Bytes() const;
};

void IniFile::Text::Decode()
{
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        encoding = text.startsWith("\xFF\xFE") ? Encoding::Utf16LE : Encoding::Utf16BE;
        // The mark stays in the text, so that it is written back.
        text = Utf16ToKept(text, encoding == Encoding::Utf16LE, oddByte);
        utf8 = true;
    } else if (text.startsWith("\xEF\xBB\xBF") || IsUtf8(text)) {
        // The UTF-8 mark says UTF-8 whatever follows it; a byte that is not
        // UTF-8 reads as its Windows-1252 character and keeps its byte.
        encoding = Encoding::Utf8;
        utf8 = true;
    }
}

bool IniFile::Text::SeenBefore(RecentNames &recent, size_t hash, qsizetype at, qsizetype size) const
{
    Recent &r = recent[hash & (recent.size() - 1)];
    if (r.at >= 0 && r.hash == hash && FoldsTo(View(r.at, r.size), utf8, folded, buffer))
        return true;
    r = {hash, at, size};
    return false;
}

// Every line that opens a section: `take` has where its name stands.
template <typename Take>
void IniFile::Text::ForEachSectionLine(Take take) const
{
    LineWalk walk{text};
    while (walk.Next()) {
        const QByteArrayView line = walk.Line();
        const qsizetype skip = Skip(walk.start);
        if (!MayOpenSection(line, skip))
            continue;
        const auto parts = ParseLine(line, skip);
        if (parts.kind == Kind::Section)
            take(walk.start + (parts.name.data() - line.data()), parts.name.size());
    }
}

// Two passes over the lines that may open a section, the first to count
// them, so that the list is made once at its size; then one sort. All of it
// runs through memory in order.
void IniFile::Text::Index()
{
    qsizetype count = 0;
    ForEachSectionLine([&count](qsizetype, qsizetype) { ++count; });
    sectionLines.reserve(size_t(count));
    RecentNames recent;
    ForEachSectionLine([&](qsizetype at, qsizetype size) {
        Fold(View(at, size), utf8, folded);
        const size_t hash = NameHash();
        if (!SeenBefore(recent, hash, at, size))
            sectionLines.push_back(LineBits(hash) | uint64_t(at));
    });
    std::sort(sectionLines.begin(), sectionLines.end());
}

QByteArrayView IniFile::Text::SectionNameAt(qsizetype at) const
{
    qsizetype close = LineEnd(at, text.size());
    while (text[close - 1] != ']')
        --close;
    return View(at, close - 1 - at);
}

int32_t IniFile::Text::FindSection(size_t hash)
{
    const int32_t known = detailIndex.Find(uint32_t(hash), [this](int32_t i) {
        const Detail &d = details[size_t(i)];
        return d.name < 0 ? d.addedName == folded : FoldsTo(View(d.name, d.nameSize), utf8, folded, buffer);
    });
    if (known >= 0)
        return known;
    // Its first line in the file: the first of that hash whose name folds the same.
    const uint64_t from = LineBits(hash);
    for (auto at = std::lower_bound(sectionLines.cbegin(), sectionLines.cend(), from);
         at != sectionLines.cend() && (*at & ~OffsetMask) == from; ++at) {
        const qsizetype name = qsizetype(*at & OffsetMask);
        const QByteArrayView view = SectionNameAt(name);
        if (!FoldsTo(view, utf8, folded, buffer))
            continue;
        const int32_t section = int32_t(details.size());
        Detail &d = details.emplace_back();
        d.name = name;
        d.nameSize = view.size();
        detailIndex.Insert(uint32_t(hash), section);
        IndexKeys(section);
        return section;
    }
    return -1;
}

int32_t IniFile::Text::AddSection(const QString &name)
{
    Fold(name, folded);
    const int32_t section = int32_t(details.size());
    Detail &d = details.emplace_back();
    d.headerLine = QLatin1Char('[') + name + QLatin1Char(']');
    d.addedName = folded;
    detailIndex.Insert(uint32_t(NameHash()), section);
    return section;
}

// One pass over a section's lines, when it is first looked up: its key lines,
// where it ends, and where lines added to it would go.
void IniFile::Text::IndexKeys(int32_t section)
{
    Detail &d = details[size_t(section)];
    d.keysFrom = qsizetype(keyLines.size());
    LineWalk walk{text};
    walk.next = d.name + d.nameSize;
    walk.Next();  // the rest of its header line
    d.body = d.anchor = walk.next;
    d.end = text.size();
    RecentNames recent;
    while (walk.Next()) {
        const QByteArrayView line = walk.Line();
        const auto parts = ParseLine(line, Skip(walk.start));
        if (parts.kind == Kind::Section) {
            d.end = walk.start;
            break;
        }
        if (parts.kind == Kind::Key) {
            Fold(parts.name, utf8, folded);
            const size_t hash = NameHash();
            const qsizetype at = walk.start + (parts.name.data() - line.data());
            if (!SeenBefore(recent, hash, at, parts.name.size()))
                keyLines.push_back(LineBits(hash) | uint64_t(at));
        }
        if (!IsBlankLine(line))
            d.anchor = walk.next;
    }
    d.keysTo = qsizetype(keyLines.size());
    std::sort(keyLines.begin() + d.keysFrom, keyLines.end());
}

QByteArrayView IniFile::Text::KeyNameAt(qsizetype at, qsizetype &valueStart) const
{
    const char *t = text.constData();
    qsizetype end = at;
    while (t[end] != '=')
        ++end;
    valueStart = end + 1;
    while (t[end - 1] == ' ' || t[end - 1] == '\t')
        --end;
    return View(at, end - at);
}

int32_t IniFile::Text::KnownKey(int32_t section, uint32_t hash) const
{
    return keyIndex.Find(hash, [this, section](int32_t i) {
        const Key &k = keys[size_t(i)];
        return k.section == section && FoldsTo(View(k.name, k.nameSize), utf8, folded, buffer);
    });
}

int32_t IniFile::Text::FindKey(int32_t section)
{
    const uint32_t hash = KeyHash(section);
    const int32_t k = KnownKey(section, hash);
    if (k >= 0)
        return k;
    // Its first line in the section: the first of that hash whose name folds the same.
    const Detail &d = details[size_t(section)];
    const uint64_t from = LineBits(NameHash());
    const auto first = keyLines.cbegin() + d.keysFrom, last = keyLines.cbegin() + d.keysTo;
    for (auto at = std::lower_bound(first, last, from); at != last && (*at & ~OffsetMask) == from; ++at) {
        const qsizetype name = qsizetype(*at & OffsetMask);
        qsizetype valueStart = 0;
        const QByteArrayView view = KeyNameAt(name, valueStart);
        if (!FoldsTo(view, utf8, folded, buffer))
            continue;
        keyIndex.Insert(hash, int32_t(keys.size()));
        keys.push_back({name, view.size(), valueStart, section});
        return int32_t(keys.size() - 1);
    }
    return -1;
}

std::optional<IniFile::Text::Value> IniFile::Text::Find(const QString &section, const QString &key)
{
    const int32_t s = FindSection(section);
    if (s < 0)
        return std::nullopt;
    // Lines of the file come before the lines we add to its section.
    Fold(key, folded);
    const int32_t k = FindKey(s);
    if (k >= 0 && keys[size_t(k)].state != Deleted) {
        const Key &found = keys[size_t(k)];
        if (found.state >= 0)
            return Value{-1, &written[size_t(found.state)], 0};
        return Value{found.valueStart};
    }
    for (const Added &a : details[size_t(s)].added)
        if (a.name == folded)
            return Value{-1, &a.line, a.valueStart};
    return std::nullopt;
}

qsizetype IniFile::Text::LineEnd(qsizetype from, qsizetype most) const
{
    const qsizetype to = most < text.size() - from ? from + most : text.size();
    const char *d = text.constData();
    qsizetype i = from;
    while (i < to && !IsLineBreak(d[i]))
        ++i;
    return i;
}

QString IniFile::Text::Whole(const Value &v) const
{
    if (v.ours)
        return v.ours->sliced(v.oursFrom);
    return DecodeOwn(View(v.own, LineEnd(v.own, text.size()) - v.own));
}

QString IniFile::Text::First(const Value &v, qsizetype max) const
{
    if (v.ours)
        return CutToCharacters(QStringView(*v.ours).sliced(v.oursFrom), max).toString();
    // A character takes one byte in Windows-1252, at most four in UTF-8.
    const qsizetype enough = utf8 ? 4 * max : max;
    return CutToCharacters(DecodeOwn(View(v.own, LineEnd(v.own, enough) - v.own)), max).toString();
}

// Added lines go after the section's last line that is not blank; when that
// line has been deleted since, the place moves back over it and any blank
// lines before it. The place only ever moves back, so each line is passed once.
void IniFile::Text::MoveAnchorBackOverGoneLines(int32_t section)
{
    Detail &d = details[size_t(section)];
    if (d.anchorChecked)
        return;
    const char *t = text.constData();
    while (d.anchor > d.body) {
        // The line before the anchor, without its line end (the file's last
        // line may have none).
        qsizetype end = d.anchor;
        if (t[end - 1] == '\n') {
            --end;
            if (end > 0 && t[end - 1] == '\r')
                --end;
        } else if (t[end - 1] == '\r') {
            --end;
        }
        qsizetype start = end;
        while (start > 0 && !IsLineBreak(t[start - 1]))
            --start;
        const QByteArrayView line(t + start, end - start);
        const auto parts = ParseLine(line, Skip(start));
        bool gone = IsBlankLine(line);
        if (parts.kind == Kind::Key) {
            Fold(parts.name, utf8, folded);
            const int32_t k = KnownKey(section, KeyHash(section));
            gone = k >= 0 && keys[size_t(k)].state == Deleted;
        }
        if (!gone)
            break;
        d.anchor = start;
    }
    d.anchorChecked = true;
}

// The text with our changes: written values, deleted keys, added lines and
// sections. The file's own text goes out in runs as long as nothing changes;
// only the lines of sections with changes are looked at.
void IniFile::Text::Put(Output &out) const
{
    out.fromUtf8 = utf8;
    out.bytes.reserve(text.size() + 4096);
    const QByteArrayView all(text);
    qsizetype done = 0;  // the text before this is put out or dropped
    auto putOwn = [&](qsizetype upTo) {
        if (upTo > done)
            out.Own(all.sliced(done, upTo - done));
        done = upTo;
    };
    // A line put after the file's last line gives that line a line end.
    auto endLastLine = [&] {
        if (!out.bytes.isEmpty() && !IsLineBreak(out.bytes.back()))
            out.bytes += "\r\n";
    };
    auto putAdded = [&](const Detail &d, qsizetype at) {
        if (d.added.empty())
            return;
        putOwn(at);
        for (const Added &a : d.added) {
            endLastLine();
            out.Ours(a.line);
            out.bytes += "\r\n";
        }
    };
    // The lines of an edited section from `from` to `to`: a written key's
    // first line takes its value, every line of a deleted key goes.
    auto putLines = [&](int32_t section, qsizetype from, qsizetype to) {
        if (!details[size_t(section)].edited)
            return;
        LineWalk walk{all};
        walk.next = from;
        while (walk.Next() && walk.start < to) {
            const QByteArrayView line = walk.Line();
            const auto parts = ParseLine(line, Skip(walk.start));
            if (parts.kind != Kind::Key)
                continue;
            Fold(parts.name, utf8, folded);
            const int32_t k = KnownKey(section, KeyHash(section));
            if (k < 0)
                continue;
            const Key &key = keys[size_t(k)];
            if (key.state == Deleted) {
                putOwn(walk.start);
                done = walk.next;
            } else if (key.state >= 0 && key.valueStart == walk.start + parts.valueStart) {
                putOwn(key.valueStart);
                out.Ours(written[size_t(key.state)]);
                done = walk.end;
            }
        }
    };

    std::vector<int32_t> changed;  // sections of the file, in its order
    for (size_t i = 0; i < details.size(); ++i)
        if (details[i].name >= 0 && (details[i].edited || !details[i].added.empty()))
            changed.push_back(int32_t(i));
    std::sort(changed.begin(), changed.end(),
              [this](int32_t a, int32_t b) { return details[size_t(a)].name < details[size_t(b)].name; });
    for (const int32_t section : changed) {
        const Detail &d = details[size_t(section)];
        putLines(section, d.body, d.anchor);
        putAdded(d, d.anchor);
        putLines(section, d.anchor, d.end);
    }
    putOwn(all.size());
    for (const Detail &d : details) {
        if (d.name >= 0)
            continue;
        endLastLine();
        out.Ours(d.headerLine);
        out.bytes += "\r\n";
        putAdded(d, all.size());
    }
}

// The bytes of the file to write. A UTF-16 file stays UTF-16. Any other goes
// in Windows-1252 when every character fits, unless lines we did not write
// hold UTF-8 text, or the Windows-1252 bytes would read back as UTF-8 (the two
// characters of C3 A9 as one other); then in UTF-8. Plain ASCII is the same in
// both. A file with the UTF-8 mark stays UTF-8, as the mark is a line's bytes
// beyond ASCII. Mostly one pass decides; the others are for rare mixes.
QByteArray IniFile::Text::Bytes() const
{
    auto put = [this](bool toUtf8) {
        Output out;
        out.utf8 = toUtf8;
        Put(out);
        return out;
    };
    if (Utf16()) {
        Output out;
        out.utf8 = out.utf16 = true;
        Put(out);
        // An odd last byte stays the last.
        return KeptToUtf16(out.bytes, encoding == Encoding::Utf16LE) + oddByte;
    }

    // Our own texts: values, added lines and section names.
    bool oursNonAscii = false, oursFit = true;
    auto ours = [&](QStringView text) {
        if (HasNonAscii(text)) {
            oursNonAscii = true;
            oursFit = oursFit && FitsWindows1252(text);
        }
    };
    for (const Detail &d : details) {
        ours(d.headerLine);
        for (const Added &a : d.added)
            ours(a.line);
    }
    for (const QString &value : written)
        ours(value);  // a value of a key deleted since is empty

    if (utf8) {
        if (!oursNonAscii || !oursFit)
            return put(true).bytes;
        if (HasNonAscii(text)) {
            Output wide = put(true);
            if (wide.foreignNonAscii)
                return std::move(wide.bytes);
        }
        // Only our own characters are beyond ASCII.
        Output narrow = put(false);
        return IsUtf8(narrow.bytes) ? put(true).bytes : std::move(narrow.bytes);
    }
    if (oursFit) {
        Output narrow = put(false);
        if (!((narrow.foreignNonAscii || oursNonAscii) && IsUtf8(narrow.bytes)))
            return std::move(narrow.bytes);
    }
    return put(true).bytes;
}

IniFile::IniFile(const QString &fileName) : fileName_(fileName) {}

IniFile::~IniFile()
{
    // What a large file took goes back to the system with the object, rather
    // than staying in the C library's free memory (File > Open of a large
    // file would leave the program that much larger).
    const bool large = text_ && text_->text.size() >= 1024 * 1024;
    text_.reset();
#ifdef __GLIBC__
    if (large)
        malloc_trim(0);
#endif
}

IniFile::Text &IniFile::Loaded() const
{
    if (text_)
        return *text_;
    text_ = std::make_unique<Text>();
    Text &t = *text_;

    const QByteArray path = QFile::encodeName(fileName_);
    struct stat info = {};
    // Only a regular file is opened: a pipe without a writer would block, a
    // device such as /dev/zero would never end. Such paths read as missing.
    if (stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            t.unreadable = true;
        } else {
            // It may have been swapped for something else since.
            if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
                t.unreadable = !ReadWhole(fd, qsizetype(info.st_size), t.text);
            close(fd);
        }
    }
    if (t.unreadable)
        t.text.clear();
    t.Decode();
    t.Index();
    return t;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    Text &t = Loaded();
    const std::optional<Text::Value> value = t.Find(section, key);
    return value ? t.First(*value, MaxValueLength) : defaultValue;
}

QString IniFile::ReadWholeString(const QString &section, const QString &key, const QString &defaultValue) const
{
    Text &t = Loaded();
    const std::optional<Text::Value> value = t.Find(section, key);
    return value ? t.Whole(*value) : defaultValue;
}

QString IniFile::CutValue(QStringView text)
{
    return CutToCharacters(text, MaxValueLength).toString();
}

int32_t IniFile::ReadInteger(const QString &section, const QString &key, int32_t defaultValue) const
{
    // A missing key reads as an empty text, which is no number either.
    int32_t value = 0;
    return ParseInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        throw std::invalid_argument("an INI value must not hold a line break");
    Text &t = Loaded();

    int32_t s = t.FindSection(section);
    if (s < 0)
        s = t.AddSection(section);
    Text::Detail &d = t.details[size_t(s)];
    Fold(key, t.folded);
    const int32_t k = t.FindKey(s);
    if (k >= 0 && t.keys[size_t(k)].state != Text::Deleted) {
        Text::Key &found = t.keys[size_t(k)];
        if (found.state == Text::Untouched) {
            found.state = int32_t(t.written.size());
            t.written.push_back(value);
        } else {
            t.written[size_t(found.state)] = value;
        }
        d.edited = true;
        return;
    }
    for (Text::Added &a : d.added) {
        if (a.name == t.folded) {
            a.line.truncate(a.valueStart);
            a.line += value;
            return;
        }
    }
    // Added lines stay together: a new one follows the last of them.
    if (d.added.empty())
        t.MoveAnchorBackOverGoneLines(s);
    Text::Added a;
    a.line = key + QLatin1Char('=') + value;
    const auto parts = ParseLine(a.line);
    if (parts.kind == Kind::Key) {
        Fold(parts.name, a.name);
        a.valueStart = parts.valueStart;
    }
    d.added.push_back(std::move(a));
}

void IniFile::WriteInteger(const QString &section, const QString &key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    Text &t = Loaded();
    const int32_t s = t.FindSection(section);
    if (s < 0)
        return;
    Text::Detail &d = t.details[size_t(s)];
    Fold(key, t.folded);
    const QString &name = t.folded;
    const auto gone = [&](const Text::Added &a) { return a.name == name; };
    d.added.erase(std::remove_if(d.added.begin(), d.added.end(), gone), d.added.end());
    // The file's lines of that name go in one pass, at the save.
    const int32_t k = t.FindKey(s);
    if (k >= 0 && t.keys[size_t(k)].state != Text::Deleted) {
        Text::Key &found = t.keys[size_t(k)];
        if (found.state >= 0)
            t.written[size_t(found.state)].clear();
        found.state = Text::Deleted;
        d.edited = true;
        d.anchorChecked = false;
    }
}

void IniFile::Fail() const
{
    throw Exception(QStringLiteral("Unable to write to %1").arg(fileName_));
}

void IniFile::UpdateFile()
{
    const Text &t = Loaded();
    // A file we could not read is left alone: its contents would be lost.
    if (t.unreadable || !ReplaceFile(fileName_, t.Bytes()))
        Fail();
}
