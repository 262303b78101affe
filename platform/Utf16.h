#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A UTF-16 project file is kept in memory as UTF-8 bytes, so that it is read
// and indexed as a UTF-8 file is, and is written back unit for unit, whatever
// it holds: a surrogate that is not part of a pair takes the three bytes
// UTF-8 gives any other character of its number, which valid UTF-8 never
// holds, and comes back as that same unit.

// The units of UTF-16 bytes (in either byte order) in that form. An odd last
// byte is no unit: it goes to `odd`, to be put back at the end.
QByteArray Utf16ToKept(QByteArrayView bytes, bool littleEndian, QByteArray &odd);
// Such bytes back in UTF-16.
QByteArray KeptToUtf16(QByteArrayView kept, bool littleEndian);

// Text appended in that form; a surrogate that is not part of a pair stays.
void AppendKept(QByteArray &out, QStringView text);
// Such bytes as text, a surrogate that is not part of a pair as itself.
QString DecodeKept(QByteArrayView kept);
