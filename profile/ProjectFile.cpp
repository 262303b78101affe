/*
 * Reads and writes the project file as INI keys. WriteProject takes the 32 tick values and then
 * each ProjectText from a ProjectSource, and ReadProject hands them to a ProjectSink in the same
 * order. Texts go through WriteText and ReadText, which escape line breaks and set or drop the
 * ".Escaped" companion key. KeyOf maps each text to its section and key through the ProjectTexts
 * table.
 */
#include "profile/ProjectFile.h"

#include "platform/IniFile.h"

const QLatin1String CheckBoxSection("CheckBox");
const QLatin1String EscapedSuffix(".Escaped");

namespace {

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

void WriteText(IniFile &ini, ProjectText field, const QString &text)
{
    const ProjectKey key = KeyOf(field);
    const QString escapedKey = QString(key.Key) + EscapedSuffix;
    if (HasLineBreak(text)) {
        // The escaped value goes first and its flag second; both sit in key.Section.
        ini.WriteString(key.Section, key.Key, EscapeLineBreaks(text));
        ini.WriteString(key.Section, escapedKey, QStringLiteral("1"));
    } else {
        ini.WriteString(key.Section, key.Key, text);
        // Drops any flag left from an earlier multi-line value, which would otherwise make
        // ReadText unescape plain text.
        ini.DeleteKey(key.Section, escapedKey);
    }
}

// The first 2047 characters of a text with line breaks; a cut between CR and
// LF drops the CR too, so that no lone CR turns into a line break of its own.
QString CutText(const QString &text)
{
    QString cut = IniFile::CutValue(text);
    // Suppose the cut keeps 2047 characters ending in a CR, and the text's LF sits at index 2047;
    // the result is then 2046 characters long.
    if (cut.size() < text.size() && cut.endsWith(QLatin1Char('\r')) && text[cut.size()] == QLatin1Char('\n'))
        cut.chop(1);
    return cut;
}

QString ReadText(const IniFile &ini, ProjectText field)
{
    const ProjectKey key = KeyOf(field);
    // The 2047-character limit counts the text, not its longer escaped form,
    // so a multi-line text within the limit comes back whole.
    if (ini.ReadString(key.Section, QString(key.Key) + EscapedSuffix, QString()) == QLatin1String("1"))
        return CutText(UnescapeLineBreaks(ini.ReadWholeString(key.Section, key.Key, QString())));
    return ini.ReadString(key.Section, key.Key, QString());
}

}  // namespace

QString CheckBoxKey(int engine)
{
    return QString(CheckBoxSection) + QString::number(engine);
}

ProjectKey KeyOf(ProjectText text)
{
    const ProjectTextRow &row = RowOf(text);
    return {QLatin1String(row.Section), QLatin1String(row.Key)};
}

QString EscapeLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8 + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

QString UnescapeLineBreaks(const QString &stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        // A null QChar past the end matches none of the escapes, so a trailing "\" is copied as it
        // is.
        const QChar next = i + 1 < stored.size() ? stored[i + 1] : QChar();
        if (c == QLatin1Char('\\') && next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (c == QLatin1Char('\\') && next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (c == QLatin1Char('\\') && next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else {
            out += c;
            continue;
        }
        // Skips the second character of a pair. Pairs are read left to right, so a stored "\\n"
        // gives "\" followed by "n", not a line break.
        ++i;
    }
    return out;
}

void WriteProject(const QString &path, const ProjectSource &source)
{
    IniFile ini(path);
    for (int n = 1; n <= ProjectTickCount; ++n)
        ini.WriteInteger(CheckBoxSection, CheckBoxKey(n), source.Ticked(n) ? 1 : 0);
    for (const ProjectTextRow &row : ProjectTexts)
        WriteText(ini, row.Id, source.Text(row.Id));
    ini.UpdateFile();
}

void ReadProject(const QString &path, const ProjectSink &sink)
{
    const IniFile ini(path);
    for (int n = 1; n <= ProjectTickCount; ++n)
        sink.Tick(n, static_cast<uint16_t>(ini.ReadInteger(CheckBoxSection, CheckBoxKey(n), 0)));
    for (const ProjectTextRow &row : ProjectTexts)
        sink.Text(row.Id, ReadText(ini, row.Id));
}
