/*
 * Maps Windows-1252 bytes to characters: bytes 0x80 to 0x9F go through the HighControls table, and
 * every other byte maps to the character of the same number. ByteOf is the inverse and finds a
 * table character by linear search. EncodeWindows1252 writes "?" for any character without a byte,
 * which FitsWindows1252 lets callers detect first.
 */
#include "platform/Windows1252.h"

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of one character, or -1 when the code page has none.
int ByteOf(char16_t c)
{
    // Characters outside 0x80 to 0x9F map to themselves: é (0xE9) becomes byte 0xE9. € (0x20AC) is
    // found at table index 0 and becomes byte 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

QChar Windows1252Character(unsigned char byte)
{
    return QChar((byte >= 0x80 && byte < 0xA0) ? HighControls[byte - 0x80] : char16_t(byte));
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes)
        *out++ = Windows1252Character(static_cast<unsigned char>(b));
    return text;
}

void AppendWindows1252AsUtf8(QByteArray &out, QByteArrayView bytes)
{
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Every character here is below 0x10000, so it takes at most three bytes; byte 0x80
        // becomes U+20AC, written as E2 82 AC.
        const char16_t c = (u >= 0x80 && u < 0xA0) ? HighControls[u - 0x80] : char16_t(u);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

bool FitsWindows1252(QStringView text)
{
    for (const QChar c : text)
        if (ByteOf(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray EncodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const int b = ByteOf(c.unicode());
        *out++ = static_cast<char>(b < 0 ? '?' : b);
    }
    return bytes;
}
