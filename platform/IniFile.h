#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

// Our stand-in for the Windows private-profile functions behind TIniFile.
//
// Text form: a line "[Name]" opens a section; a line "Key=value" inside it sets
// a key. Names of sections and keys match without regard to letter case (blanks
// around a key's name are ignored); a value is everything after the first "="
// of its line, verbatim: no trimming, no quote stripping. Lines that start with
// ";", lines without "=", and keys before the first section are passed over.
// The first of two sections or keys with the same name is the one that counts.
// CR LF, a lone LF and a lone CR all end a line; new lines end with CR LF.
//
// The file is read once, on first use. Writes change only the text in memory;
// UpdateFile() puts all of them into the file in one step, so a save either
// happens whole or leaves the file exactly as it was.
//
// Encoding: a file that is valid UTF-8 is read as UTF-8, any other as
// Windows-1252 (files of the original program). A file is written in
// Windows-1252 when every character fits, so plain project files keep the
// original's bytes; otherwise, when lines that we did not write hold UTF-8
// text, or when the Windows-1252 bytes would read back as UTF-8, in UTF-8.
class IniFile
{
public:
    // Stores the path only; nothing is opened yet.
    explicit IniFile(const QString &fileName);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // At most this many characters of a value are read.
    static constexpr int MaxValueLength = 2047;

    // The key's value, cut to MaxValueLength characters; the default when the
    // file, the section or the key is missing.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The same, uncut: for a value stored in a longer form than it stands for.
    QString ReadWholeString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The first MaxValueLength characters of a text (a surrogate pair stays whole).
    static QString CutValue(const QString &text);

    // The key's value as a signed 32-bit number: decimal digits or a
    // hexadecimal form ("$1F", "0x1F"), with an optional sign and blanks
    // around it. The default when the key is missing, or its value is empty,
    // no such number, or outside the 32-bit range.
    int32_t ReadInteger(const QString &section, const QString &key, int32_t defaultValue) const;

    // Sets the key where it stands; a missing key is added at the end of its
    // section, a missing section at the end of the file. An empty value is
    // stored as an empty value; the key stays. The value must not hold a line
    // break (std::invalid_argument).
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int32_t value);

    // Removes the key's lines from its section, if it holds any.
    void DeleteKey(const QString &section, const QString &key);

    // Writes the whole text to the file, all or nothing. A file without any
    // write permission (the read-only attribute, for root too), a folder, a
    // missing folder or any failed write throws Exception
    // "Unable to write to <path>", and the file stays as it was.
    void UpdateFile();

private:
    enum class Kind : uint8_t { Other, Section, Key };
    enum class End : uint8_t { None, CrLf, Lf, Cr };

    struct Line
    {
        QString text;          // without its line end
        End end = End::CrLf;
        Kind kind = Kind::Other;
        qsizetype valueStart = 0;  // key lines: just after the first "="
        qsizetype ours = 0;        // text from here on was written by us
        QString name;          // case-folded name of a section or key
    };

    void Load() const;
    void Classify(Line &line, bool first) const;
    // Index of the first section line with that name, or -1.
    qsizetype FindSection(const QString &folded) const;
    // One past the section's last line.
    qsizetype SectionEnd(qsizetype sectionLine) const;
    // Index of the key's line inside the section, or -1.
    qsizetype FindKey(const QString &section, const QString &key) const;
    void InsertLine(qsizetype at, QString text);
    [[noreturn]] void Fail() const;

    QString fileName_;
    mutable std::vector<Line> lines_;
    mutable bool loaded_ = false;
    mutable bool readAsUtf8_ = false;
    mutable bool unreadable_ = false;  // exists but could not be read
};
