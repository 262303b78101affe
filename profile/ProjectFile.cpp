#include "profile/ProjectFile.h"

#include "platform/IniFile.h"

const QLatin1String CheckBoxSection("CheckBox");
const QLatin1String EscapedSuffix(".Escaped");

namespace {

const QLatin1String UserInfo("User Info");

const ProjectKey Keys[ProjectTextCount] = {
    {UserInfo, QLatin1String("Title")},
    {UserInfo, QLatin1String("URL")},
    {UserInfo, QLatin1String("KeyWords")},
    {UserInfo, QLatin1String("Description")},
    {UserInfo, QLatin1String("Company")},
    {UserInfo, QLatin1String("Email")},
    {UserInfo, QLatin1String("First Name")},
    {UserInfo, QLatin1String("Last Name")},
    {UserInfo, QLatin1String("Country ID")},
    {UserInfo, QLatin1String("Country")},
    {UserInfo, QLatin1String("City")},
    {UserInfo, QLatin1String("Zip")},
    {UserInfo, QLatin1String("State")},
    {UserInfo, QLatin1String("Street")},
    {UserInfo, QLatin1String("Phone")},
    {UserInfo, QLatin1String("Fax")},
    {QLatin1String("Excite"), QLatin1String("Language")},
    {QLatin1String("Excite"), QLatin1String("Category")},
    {QLatin1String("Magellan"), QLatin1String("Language")},
    {QLatin1String("Magellan"), QLatin1String("Category")},
    {QLatin1String("Yellow"), QLatin1String("Category")},
    {QLatin1String("Shopping"), QLatin1String("Category")},
    {QLatin1String("WebCraw"), QLatin1String("Language")},
    {QLatin1String("WebCraw"), QLatin1String("Category")},
    {QLatin1String("Jayde"), QLatin1String("Category")},
    {QLatin1String("TotalSeek"), QLatin1String("Category")},
    {QLatin1String("MSN"), QLatin1String("Category")},
    {QLatin1String("AllDeal"), QLatin1String("Category")},
    {QLatin1String("whatUseek"), QLatin1String("Category")},
};

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

void WriteText(IniFile &ini, ProjectText field, const QString &text)
{
    const ProjectKey key = KeyOf(field);
    const QString escapedKey = QString(key.Key) + EscapedSuffix;
    if (HasLineBreak(text)) {
        ini.WriteString(key.Section, key.Key, EscapeLineBreaks(text));
        ini.WriteString(key.Section, escapedKey, QStringLiteral("1"));
    } else {
        ini.WriteString(key.Section, key.Key, text);
        ini.DeleteKey(key.Section, escapedKey);
    }
}

// The first 2047 characters of a text with line breaks; a cut between CR and
// LF drops the CR too, so that no lone CR turns into a line break of its own.
QString CutText(const QString &text)
{
    QString cut = IniFile::CutValue(text);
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
    return Keys[static_cast<int>(text)];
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
        ++i;
    }
    return out;
}

void WriteProject(const QString &path, const ProjectSource &source)
{
    IniFile ini(path);
    for (int n = 1; n <= ProjectTickCount; ++n)
        ini.WriteInteger(CheckBoxSection, CheckBoxKey(n), source.Ticked(n) ? 1 : 0);
    for (int t = 0; t < ProjectTextCount; ++t)
        WriteText(ini, ProjectText(t), source.Text(ProjectText(t)));
    ini.UpdateFile();
}

void ReadProject(const QString &path, const ProjectSink &sink)
{
    const IniFile ini(path);
    for (int n = 1; n <= ProjectTickCount; ++n)
        sink.Tick(n, static_cast<uint16_t>(ini.ReadInteger(CheckBoxSection, CheckBoxKey(n), 0)));
    for (int t = 0; t < ProjectTextCount; ++t)
        sink.Text(ProjectText(t), ReadText(ini, ProjectText(t)));
}
