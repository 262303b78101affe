#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Windows ANSI code page of Western Europe, in which project files written
// on Windows are kept. Every byte decodes to one character (the five
// unassigned bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D to the control characters of
// the same number, as Windows does), and such text encodes back to the same
// bytes.

QString DecodeWindows1252(QByteArrayView bytes);
// The character of one byte.
QChar Windows1252Character(unsigned char byte);

// The same characters, appended to `out` in UTF-8.
void AppendWindows1252AsUtf8(QByteArray &out, QByteArrayView bytes);

// True when every character of the text has a byte in the code page.
bool FitsWindows1252(QStringView text);

// Characters without a byte become "?"; check FitsWindows1252 first.
QByteArray EncodeWindows1252(QStringView text);
