#pragma once

#include <QLatin1String>
#include <QString>
#include <cstdint>
#include <functional>

#include "profile/ProjectTexts.h"

// The project file (*.twk): 12 sections with 61 keys in an INI file. The 32
// tick values come first, then the texts below; this is the order in which
// they are written and read. README.md ("Project file format") describes the
// file for its users. The texts and their keys: profile/ProjectTexts.h.

constexpr int ProjectTickCount = 32;

struct ProjectKey
{
    QLatin1String Section;
    QLatin1String Key;
};

// [CheckBox] "CheckBox1" to "CheckBox32": "1" ticked, "0" not.
extern const QLatin1String CheckBoxSection;
QString CheckBoxKey(int engine);
ProjectKey KeyOf(ProjectText text);

// A value is one line of the file. A text that holds a line break (CR, LF or
// both) is stored escaped: "\" as "\\", CR as "\r", LF as "\n"; a companion key
// named after it with ".Escaped" appended, holding "1", says so. Any other
// text is stored as it is, and then its companion key is removed.
extern const QLatin1String EscapedSuffix;
QString EscapeLineBreaks(const QString &text);
// The reverse; a "\" before any other character, or at the end, stays.
QString UnescapeLineBreaks(const QString &stored);

// Where the writer takes each value, at the moment it writes its key.
struct ProjectSource
{
    std::function<bool(int engine)> Ticked;
    std::function<QString(ProjectText)> Text;
};

// Writes the 61 keys in their order into the file at `path`, keeping whatever
// else the file holds. All or nothing: on failure it throws Exception
// "Unable to write to <path>" and the file stays as it was.
void WriteProject(const QString &path, const ProjectSource &source);

// Where the reader hands each value, right after reading its key.
struct ProjectSink
{
    // The low 16 bits of the key's number; 0 when missing or no number.
    std::function<void(int engine, uint16_t value)> Tick;
    // The text; empty when missing. At most its first 2047 characters (one
    // fewer where the cut would fall between the CR and the LF of a line break).
    std::function<void(ProjectText, const QString &)> Text;
};

// Reads the 61 keys in their order from the file at `path`. A missing or
// malformed file gives every key its default; nothing is reported.
void ReadProject(const QString &path, const ProjectSink &sink);
