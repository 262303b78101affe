#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>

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
// The file is read once, on first use, and only when it is a regular file:
// a pipe, a device or a socket reads as a missing file. Writes change only the
// text in memory; UpdateFile() puts all of them into the file in one step, so
// a save either happens whole or leaves the file exactly as it was.
//
// Encoding: a file that starts with a UTF-16 byte-order mark (either byte
// order) is read and written as UTF-16 of that order, mark included; its
// lines keep their units, a surrogate without its pair too, and an odd last
// byte stays the file's last. A file
// that starts with the UTF-8 mark is UTF-8 whatever follows: the mark is no
// part of its first line, a byte that is not UTF-8 reads as its Windows-1252
// character and keeps its byte, and the file stays UTF-8, mark included.
// Other files are read as UTF-8 when valid, else as Windows-1252, the code
// page of project files written on Windows. Such a file is written in
// Windows-1252 when every character fits, so a Windows-1252 file keeps its
// bytes; otherwise, when lines that we did not write hold UTF-8 text, or when
// the Windows-1252 bytes would read back as UTF-8, in UTF-8.
//
// Reading, writing and saving take time and memory in proportion to the file:
// the text is kept as one block, with a small index (at most 8 bytes a line
// that opens a section, and a key line of the sections looked up).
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
    static QString CutValue(QStringView text);

    // The key's value as a signed 32-bit number: decimal digits or a
    // hexadecimal form ("$1F", "0x1F"), with an optional sign and blanks
    // around it. The default when the key is missing, or its value is empty,
    // no such number, or outside the 32-bit range.
    int32_t ReadInteger(const QString &section, const QString &key, int32_t defaultValue) const;

    // Sets the key where it stands; a missing key is added at the end of its
    // section (after its last line that is not blank), a missing section at
    // the end of the file. An empty value is stored as an empty value; the key
    // stays. The value must not hold a line break (std::invalid_argument).
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int32_t value);

    // Removes every line of the key from its section.
    void DeleteKey(const QString &section, const QString &key);

    // Writes the whole text to a new file beside the old one and puts it in
    // the old one's place (platform/FileReplace: the file the path leads to,
    // through its links, with the old file's owner, group, attributes and
    // mode). Every step is checked: a file we could not read, a file without
    // any write permission (the read-only attribute, for root too), a folder,
    // a pipe, a device, a missing folder, a full disk, an attribute that
    // cannot be carried over or any other refused write throws Exception
    // "Unable to write to <path>", and the old file stays byte for byte.
    void UpdateFile();

private:
    struct Text;

    Text &Loaded() const;
    // The key's value as it stands now, or nothing when the key is missing.
    std::optional<QStringView> Find(const QString &section, const QString &key) const;
    [[noreturn]] void Fail() const;

    QString fileName_;
    mutable std::unique_ptr<Text> text_;
};
