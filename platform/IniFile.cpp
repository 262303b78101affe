#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exception.h"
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

// The first `max` characters of such bytes, decoding no more than needed.
QString DecodeFirst(QByteArrayView bytes, bool utf8, qsizetype max)
{
    // A character takes one byte in Windows-1252, at most four in UTF-8.
    const qsizetype enough = utf8 ? 4 * max : max;
    return CutToCharacters(Decode(bytes.first(std::min(bytes.size(), enough)), utf8), max).toString();
}

// A name as it is matched: case-folded, into a buffer that is used again.
void FoldAscii(QByteArrayView name, QString &out)
{
    out.resize(name.size());
    QChar *o = out.data();
    for (const char c : name)
        *o++ = QLatin1Char(c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c);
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
    std::transform(name.begin(), name.end(), out.begin(), [](QChar c) {
        const char16_t u = c.unicode();
        return QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
    });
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

bool WriteWhole(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// Where the text with our changes is put together, in one encoding.
struct Output
{
    bool utf8 = false;      // what is put out
    bool fromUtf8 = false;  // what the file's own bytes are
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
        if (HasNonAscii(text))
            bytes += utf8 ? text.toUtf8() : EncodeWindows1252(text);
        else
            for (const QChar c : text)
                bytes += char(c.unicode());
    }
};

}  // namespace

// The file's text as read, and our changes to it, kept apart until the save.
// The text is kept in the file's own bytes, Windows-1252 or UTF-8 (a UTF-16
// file as UTF-8, turned back at the save), so that a large file is neither
// copied nor widened.
struct IniFile::Text
{
    // The first line of a key name in its section, in the text as read.
    struct Key
    {
        qsizetype valueStart = 0, valueEnd = 0;
        std::optional<QString> value;  // written by us
        bool deleted = false;          // every line of the name is gone
    };
    // A line we add to a section.
    struct Added
    {
        QString line;
        QString name;  // folded; empty when the line is no key
        qsizetype valueStart = 0;
    };
    struct Section
    {
        qsizetype header = -1;  // where its line starts; -1: a section we add
        QString headerLine;     // of a section we add
        qsizetype body = 0;     // where its first line after the header starts
        // Where added lines go: just after its last line that is not blank.
        qsizetype anchor = 0;
        bool anchorChecked = true;  // the line before the anchor is still there
        bool edited = false;        // some key of it is written or deleted
        QHash<QString, Key> keys;
        std::vector<Added> added;
    };
    // A value found: in the file's bytes or in a text of ours.
    struct Value
    {
        QByteArrayView own;
        const QString *ours = nullptr;
        qsizetype oursFrom = 0;
    };

    QByteArray text;
    Encoding encoding = Encoding::Windows1252;
    bool utf8 = false;        // the text is kept in UTF-8
    bool unreadable = false;  // exists but could not be read
    std::vector<Section> sections;  // sections we add come last, in their order
    QHash<QString, int> sectionOf;  // folded name: the first section of that name
    QString folded;                 // a buffer for names

    void Decode();
    // A byte-order mark at the start belongs to no line.
    qsizetype Skip(qsizetype lineStart) const
    {
        return utf8 && lineStart == 0 && text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    }
    void Index();
    Section *FindSection(const QString &section);
    std::optional<Value> Find(const QString &section, const QString &key);
    QString Whole(const Value &v) const;
    QString First(const Value &v, qsizetype max) const;
    void MoveAnchorBackOverGoneLines(Section &s);
    void Put(Output &out) const;
    QByteArray Bytes() const;
};

void IniFile::Text::Decode()
{
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        encoding = text.startsWith("\xFF\xFE") ? Encoding::Utf16LE : Encoding::Utf16BE;
        // The mark stays in the text, so that it is written back.
        QStringDecoder utf16(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text = QString(utf16(text)).toUtf8();
        utf8 = true;
    } else if (text.startsWith("\xEF\xBB\xBF") || IsUtf8(text)) {
        // The UTF-8 mark says UTF-8 whatever follows it; a byte that is not
        // UTF-8 reads as its Windows-1252 character and keeps its byte.
        encoding = Encoding::Utf8;
        utf8 = true;
    }
}

// One pass: the first section of each name, the first line of each key name
// in it, and where lines added to it would go.
void IniFile::Text::Index()
{
    Section *current = nullptr;
    LineWalk walk{text};
    while (walk.Next()) {
        const QByteArrayView line = walk.Line();
        if (!current && !MayOpenSection(line, Skip(walk.start)))
            continue;
        const auto parts = ParseLine(line, Skip(walk.start));
        if (parts.kind == Kind::Section) {
            Fold(parts.name, utf8, folded);
            current = nullptr;
            if (!sectionOf.contains(folded)) {
                Section s;
                s.header = walk.start;
                s.body = s.anchor = walk.next;
                sectionOf.insert(QString(folded.constData(), folded.size()), int(sections.size()));
                sections.push_back(std::move(s));
                current = &sections.back();
            }
            continue;
        }
        if (!current)
            continue;
        if (parts.kind == Kind::Key) {
            Fold(parts.name, utf8, folded);
            if (!current->keys.contains(folded)) {
                Key key;
                key.valueStart = walk.start + parts.valueStart;
                key.valueEnd = walk.end;
                current->keys.insert(QString(folded.constData(), folded.size()), key);
            }
        }
        if (!IsBlankLine(line))
            current->anchor = walk.next;
    }
}

IniFile::Text::Section *IniFile::Text::FindSection(const QString &section)
{
    Fold(section, folded);
    const auto at = sectionOf.constFind(folded);
    return at == sectionOf.cend() ? nullptr : &sections[*at];
}

std::optional<IniFile::Text::Value> IniFile::Text::Find(const QString &section, const QString &key)
{
    const Section *s = FindSection(section);
    if (!s)
        return std::nullopt;
    // Lines of the file come before the lines we add to its section.
    Fold(key, folded);
    const auto at = s->keys.constFind(folded);
    if (at != s->keys.cend() && !at->deleted) {
        if (at->value)
            return Value{{}, &*at->value, 0};
        return Value{QByteArrayView(text).sliced(at->valueStart, at->valueEnd - at->valueStart)};
    }
    for (const Added &a : s->added)
        if (a.name == folded)
            return Value{{}, &a.line, a.valueStart};
    return std::nullopt;
}

QString IniFile::Text::Whole(const Value &v) const
{
    return v.ours ? v.ours->sliced(v.oursFrom) : ::Decode(v.own, utf8);
}

QString IniFile::Text::First(const Value &v, qsizetype max) const
{
    return v.ours ? CutToCharacters(QStringView(*v.ours).sliced(v.oursFrom), max).toString()
                  : DecodeFirst(v.own, utf8, max);
}

// Added lines go after the section's last line that is not blank; when that
// line has been deleted since, the place moves back over it and any blank
// lines before it. The place only ever moves back, so each line is passed once.
void IniFile::Text::MoveAnchorBackOverGoneLines(Section &s)
{
    if (s.anchorChecked)
        return;
    const char *d = text.constData();
    while (s.anchor > s.body) {
        // The line before the anchor, without its line end (the file's last
        // line may have none).
        qsizetype end = s.anchor;
        if (d[end - 1] == '\n') {
            --end;
            if (end > 0 && d[end - 1] == '\r')
                --end;
        } else if (d[end - 1] == '\r') {
            --end;
        }
        qsizetype start = end;
        while (start > 0 && !IsLineBreak(d[start - 1]))
            --start;
        const QByteArrayView line(d + start, end - start);
        const auto parts = ParseLine(line, Skip(start));
        bool gone = IsBlankLine(line);
        if (parts.kind == Kind::Key) {
            Fold(parts.name, utf8, folded);
            const auto key = s.keys.constFind(folded);
            gone = key != s.keys.cend() && key->deleted;
        }
        if (!gone)
            break;
        s.anchor = start;
    }
    s.anchorChecked = true;
}

// The text with our changes: written values, deleted keys, added lines and
// sections. The file's own text goes out in runs as long as nothing changes.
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
    auto putAdded = [&](const Section &s, qsizetype at) {
        if (s.added.empty())
            return;
        putOwn(at);
        for (const Added &a : s.added) {
            endLastLine();
            out.Ours(a.line);
            out.bytes += "\r\n";
        }
    };

    const Section *current = nullptr;
    QString name;
    LineWalk walk{all};
    while (walk.Next()) {
        if (current && current->anchor == walk.start)
            putAdded(*current, walk.start);
        const QByteArrayView line = walk.Line();
        const bool keysMatter = current && current->edited;
        if (!keysMatter && !MayOpenSection(line, Skip(walk.start)))
            continue;
        const auto parts = ParseLine(line, Skip(walk.start));
        if (parts.kind == Kind::Section) {
            Fold(parts.name, utf8, name);
            const auto at = sectionOf.constFind(name);
            current = at != sectionOf.cend() && sections[*at].header == walk.start ? &sections[*at] : nullptr;
        } else if (parts.kind == Kind::Key && keysMatter) {
            Fold(parts.name, utf8, name);
            const auto key = current->keys.constFind(name);
            if (key == current->keys.cend())
                continue;
            if (key->deleted) {
                putOwn(walk.start);
                done = walk.next;
            } else if (key->value && key->valueStart == walk.start + parts.valueStart) {
                putOwn(key->valueStart);
                out.Ours(*key->value);
                done = walk.end;
            }
        }
    }
    putOwn(all.size());
    if (current && current->anchor == all.size())
        putAdded(*current, all.size());
    for (const Section &s : sections) {
        if (s.header >= 0)
            continue;
        endLastLine();
        out.Ours(s.headerLine);
        out.bytes += "\r\n";
        putAdded(s, all.size());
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
    if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE) {
        QStringEncoder utf16(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless);
        return utf16(::Decode(put(true).bytes, true));
    }

    // Our own texts: values, added lines and section names.
    bool oursNonAscii = false, oursFit = true;
    auto ours = [&](QStringView text) {
        if (HasNonAscii(text)) {
            oursNonAscii = true;
            oursFit = oursFit && FitsWindows1252(text);
        }
    };
    for (const Section &s : sections) {
        ours(s.headerLine);
        for (const Added &a : s.added)
            ours(a.line);
        for (const Key &k : s.keys)
            if (k.value && !k.deleted)
                ours(*k.value);
    }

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

IniFile::~IniFile() = default;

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

    Text::Section *s = t.FindSection(section);
    if (s) {
        Fold(key, t.folded);
        const auto at = s->keys.find(t.folded);
        if (at != s->keys.end() && !at->deleted) {
            at->value = value;
            s->edited = true;
            return;
        }
        for (Text::Added &a : s->added) {
            if (a.name == t.folded) {
                a.line.truncate(a.valueStart);
                a.line += value;
                return;
            }
        }
        // Added lines stay together: a new one follows the last of them.
        if (s->added.empty())
            t.MoveAnchorBackOverGoneLines(*s);
    } else {
        Fold(section, t.folded);
        t.sectionOf.insert(t.folded, int(t.sections.size()));
        t.sections.emplace_back();
        s = &t.sections.back();
        s->headerLine = QLatin1Char('[') + section + QLatin1Char(']');
    }
    Text::Added a;
    a.line = key + QLatin1Char('=') + value;
    const auto parts = ParseLine(a.line);
    if (parts.kind == Kind::Key) {
        Fold(parts.name, a.name);
        a.valueStart = parts.valueStart;
    }
    s->added.push_back(std::move(a));
}

void IniFile::WriteInteger(const QString &section, const QString &key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    Text &t = Loaded();
    Text::Section *s = t.FindSection(section);
    if (!s)
        return;
    Fold(key, t.folded);
    const QString &name = t.folded;
    const auto gone = [&](const Text::Added &a) { return a.name == name; };
    s->added.erase(std::remove_if(s->added.begin(), s->added.end(), gone), s->added.end());
    // The file's lines of that name go in one pass, at the save.
    const auto at = s->keys.find(name);
    if (at != s->keys.end() && !at->deleted) {
        at->deleted = true;
        at->value.reset();
        s->edited = true;
        s->anchorChecked = false;
    }
}

void IniFile::Fail() const
{
    throw Exception(QStringLiteral("Unable to write to %1").arg(fileName_));
}

void IniFile::UpdateFile()
{
    const Text &t = Loaded();

    // A symbolic link stays; the file it leads to is replaced.
    QFileInfo info(fileName_);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    if (info.isSymLink())
        Fail();
    const QByteArray target = QFile::encodeName(info.filePath());
    struct stat old = {};
    const bool exists = stat(target.constData(), &old) == 0;
    // Folders, pipes, devices and sockets are left alone, and so is a file we
    // could not read: its contents would be lost.
    if ((exists && !S_ISREG(old.st_mode)) || t.unreadable)
        Fail();
    // The read-only attribute: a file that nobody may write is left alone, even
    // by root, for whom the permission bits do not stop a write.
    if (exists && (access(target.constData(), W_OK) != 0 || !(old.st_mode & 0222)))
        Fail();

    const QByteArray bytes = t.Bytes();

    // A new file in the same folder, so that the rename below is one step.
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray base = QFile::encodeName(info.fileName());
    // No wider permissions than the old file's, not even for a moment.
    const mode_t mode = exists ? old.st_mode & 0777 : 0666;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        Fail();

    bool written = WriteWhole(fd, bytes);
    if (written && exists) {
        // Where the process may: root keeps a user's file the user's, anyone
        // the group. The mode goes last, as a change of owner clears set-id
        // bits, and again in full, as the creation mask may have cut it.
        if (fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!fchown(fd, uid_t(-1), old.st_gid);
        (void)!fchmod(fd, old.st_mode & 07777);
    }
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.constData(), target.constData()) != 0) {
        unlink(temporary.constData());
        Fail();
    }
}
