#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <limits>
#include <stdexcept>

#include "platform/ErrorBox.h"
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
QString CutToCharacters(const QString &s, qsizetype max)
{
    if (s.size() <= max)
        return s;
    qsizetype i = 0;
    for (qsizetype n = 0; n < max && i < s.size(); ++n)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(i);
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

const QString &LineEndText(int end)
{
    static const QString ends[] = {QString(), QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    return ends[end];
}

bool HasNonAscii(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

bool IsUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

}  // namespace

IniFile::IniFile(const QString &fileName) : fileName_(fileName) {}

IniFile::~IniFile() = default;

void IniFile::Load() const
{
    if (loaded_)
        return;
    loaded_ = true;

    QByteArray bytes;
    const QFileInfo info(fileName_);
    if (info.exists() && !info.isDir()) {
        QFile file(fileName_);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                unreadable_ = true;
        } else {
            unreadable_ = true;
        }
    }
    if (unreadable_)
        bytes.clear();

    // A byte-order mark stays in the text, so that it is written back.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    readAsUtf8_ = !utf8.hasError();
    if (!readAsUtf8_)
        text = DecodeWindows1252(bytes);

    lines_.clear();
    qsizetype start = 0;
    const qsizetype size = text.size();
    const QChar *data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        Line line;
        line.text = text.sliced(start, i - start);
        if (c == u'\r' && i + 1 < size && data[i + 1] == QLatin1Char('\n')) {
            line.end = End::CrLf;
            ++i;
        } else {
            line.end = c == u'\r' ? End::Cr : End::Lf;
        }
        start = i + 1;
        lines_.push_back(std::move(line));
    }
    if (start < size) {
        Line line;
        line.text = text.sliced(start);
        line.end = End::None;
        lines_.push_back(std::move(line));
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        Classify(lines_[i], i == 0);
        lines_[i].ours = lines_[i].text.size();
    }
}

void IniFile::Classify(Line &line, bool first) const
{
    const QStringView text = line.text;
    // A byte-order mark belongs to no name.
    qsizetype from = first && text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    while (from < text.size() && IsBlank(text[from]))
        ++from;
    const QStringView rest = text.sliced(from);

    line.kind = Kind::Other;
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = rest.sliced(1, close - 1).toString().toCaseFolded();
        }
        return;
    }
    if (rest.startsWith(QLatin1Char(';')))
        return;
    const qsizetype eq = rest.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    const QStringView name = TrimBlanks(rest.first(eq));
    if (name.isEmpty())
        return;
    line.kind = Kind::Key;
    line.valueStart = from + eq + 1;
    line.name = name.toString().toCaseFolded();
}

qsizetype IniFile::FindSection(const QString &folded) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && lines_[i].name == folded)
            return qsizetype(i);
    return -1;
}

qsizetype IniFile::SectionEnd(qsizetype sectionLine) const
{
    qsizetype i = sectionLine + 1;
    while (i < qsizetype(lines_.size()) && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

qsizetype IniFile::FindKey(const QString &section, const QString &key) const
{
    Load();
    const qsizetype s = FindSection(section.toCaseFolded());
    if (s < 0)
        return -1;
    const QString folded = key.toCaseFolded();
    const qsizetype end = SectionEnd(s);
    for (qsizetype i = s + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && lines_[i].name == folded)
            return i;
    return -1;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype i = FindKey(section, key);
    if (i < 0)
        return defaultValue;
    const Line &line = lines_[i];
    return CutToCharacters(line.text.sliced(line.valueStart), MaxValueLength);
}

QString IniFile::ReadWholeString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype i = FindKey(section, key);
    if (i < 0)
        return defaultValue;
    const Line &line = lines_[i];
    return line.text.sliced(line.valueStart);
}

QString IniFile::CutValue(const QString &text)
{
    return CutToCharacters(text, MaxValueLength);
}

int32_t IniFile::ReadInteger(const QString &section, const QString &key, int32_t defaultValue) const
{
    const qsizetype i = FindKey(section, key);
    if (i < 0)
        return defaultValue;
    const Line &line = lines_[i];
    int32_t value = 0;
    const QString text = CutToCharacters(line.text.sliced(line.valueStart), MaxValueLength);
    return ParseInteger(text, value) ? value : defaultValue;
}

void IniFile::InsertLine(qsizetype at, QString text)
{
    // The line before may be the file's last one, without a line end.
    if (at > 0 && lines_[at - 1].end == End::None)
        lines_[at - 1].end = End::CrLf;
    Line line;
    line.text = std::move(text);
    line.end = End::CrLf;
    lines_.insert(lines_.begin() + at, std::move(line));
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        throw std::invalid_argument("an INI value must not hold a line break");
    Load();

    const qsizetype existing = FindKey(section, key);
    if (existing >= 0) {
        Line &line = lines_[existing];
        line.text.truncate(line.valueStart);
        line.text += value;
        line.ours = std::min(line.ours, line.valueStart);
        return;
    }

    QString text = key + QLatin1Char('=') + value;
    const qsizetype s = FindSection(section.toCaseFolded());
    if (s < 0) {
        const qsizetype at = qsizetype(lines_.size());
        InsertLine(at, QLatin1Char('[') + section + QLatin1Char(']'));
        InsertLine(at + 1, std::move(text));
        Classify(lines_[at], at == 0);
        Classify(lines_[at + 1], false);
        return;
    }
    // After the section's last line that is not blank, so that blank lines
    // before the next section stay where they are.
    qsizetype at = s + 1;
    for (qsizetype i = s + 1, end = SectionEnd(s); i < end; ++i)
        if (!TrimBlanks(lines_[i].text).isEmpty())
            at = i + 1;
    InsertLine(at, std::move(text));
    Classify(lines_[at], false);
}

void IniFile::WriteInteger(const QString &section, const QString &key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    // Every line of the key in its section, so that no second one takes its place.
    for (qsizetype i = FindKey(section, key); i >= 0; i = FindKey(section, key))
        lines_.erase(lines_.begin() + i);
}

void IniFile::Fail() const
{
    throw Exception(QStringLiteral("Unable to write to %1").arg(fileName_));
}

void IniFile::UpdateFile()
{
    Load();
    const QFileInfo info(fileName_);
    if (info.isDir() || unreadable_)
        Fail();
    // The read-only attribute: a file that nobody may write is left alone, even
    // by root, for whom the permission bits do not stop a write.
    // (WriteUser is what the current user may do, not a bit of the file.)
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite)))
        Fail();

    qsizetype total = 0;
    for (const Line &line : lines_)
        total += line.text.size() + 2;
    QString text;
    text.reserve(total);
    bool foreignUtf8 = false;
    for (const Line &line : lines_) {
        text += line.text;
        text += LineEndText(int(line.end));
        if (readAsUtf8_ && !foreignUtf8)
            foreignUtf8 = HasNonAscii(QStringView(line.text).first(line.ours));
    }
    QByteArray bytes;
    if (!foreignUtf8 && FitsWindows1252(text))
        bytes = EncodeWindows1252(text);
    // Windows-1252 bytes that form valid UTF-8 (the two characters of C3 A9)
    // would read back as one other character; such a text goes as UTF-8 (plain
    // ASCII is the same in both).
    if (bytes.isEmpty() || IsUtf8(bytes))
        bytes = text.toUtf8();

    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        Fail();
    if (file.write(bytes) != bytes.size() || !file.commit())
        Fail();
}
