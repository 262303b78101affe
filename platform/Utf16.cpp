/*
 * Converts between UTF-16 bytes and an in-memory "kept" form that uses UTF-8 byte patterns, and
 * turns text into and out of that form. Utf16ToKept and AppendKept join each valid surrogate pair
 * into one character and write every number, a lone surrogate included, through AppendUnit.
 * ForEachKept reads kept bytes back into numbers for KeptToUtf16 and DecodeKept, so a lone
 * surrogate makes the round trip as the same unit.
 */
#include "platform/Utf16.h"

namespace {

// Writes the UTF-8 bit pattern of any number up to 0x10FFFF without rejecting surrogates; for
// example, a lone 0xD800 gives ED A0 80.
void AppendUnit(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Calls `take` with each character of the kept bytes (a surrogate that is not
// part of a pair as its own number). Bytes that are no such character, which
// none of ours are, come as U+FFFD each.
template <typename Take>
void ForEachKept(QByteArrayView kept, Take take)
{
    const auto *d = reinterpret_cast<const uchar *>(kept.data());
    const qsizetype size = kept.size();
    for (qsizetype i = 0; i < size;) {
        const uchar lead = d[i];
        int length = 1;
        char32_t c = lead, least = 0;
        if (lead >= 0xC0 && lead < 0xE0)
            length = 2, c = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3, c = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead < 0xF8)
            length = 4, c = lead & 0x07, least = 0x10000;
        // A byte from 0x80 to 0xBF, or from 0xF8 up, keeps length 1 and is invalid, as is a lead
        // whose sequence runs past the end; either one yields a single U+FFFD and advances one
        // byte.
        bool valid = lead < 0x80 || (length > 1 && length <= size - i);
        for (int k = 1; valid && k < length; ++k) {
            valid = (d[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (d[i + k] & 0x3F);
        }
        // The least value rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it
        // becomes U+FFFD. Surrogate numbers pass this check, so the three bytes of a lone
        // surrogate come back as that surrogate.
        valid = valid && c >= least && c <= 0x10FFFF;
        take(valid ? c : char32_t(0xFFFD));
        i += valid ? length : 1;
    }
}

}  // namespace

QByteArray Utf16ToKept(QByteArrayView bytes, bool littleEndian, QByteArray &odd)
{
    const qsizetype units = bytes.size() / 2;
    // With 7 bytes there are 3 units, and `odd` gets the seventh byte; with an even count it is
    // empty.
    odd = bytes.sliced(units * 2).toByteArray();
    const auto *d = reinterpret_cast<const uchar *>(bytes.data());
    const auto unit = [d, littleEndian](qsizetype i) {
        return littleEndian ? char16_t(d[2 * i] | d[2 * i + 1] << 8) : char16_t(d[2 * i] << 8 | d[2 * i + 1]);
    };
    QByteArray kept;
    kept.reserve(units * 3 / 2 + 16);
    for (qsizetype i = 0; i < units; ++i) {
        char32_t c = unit(i);
        // Only a high unit followed by a low unit is combined: D83D DE00 becomes 0x1F600, which is
        // written as F0 9F 98 80. A surrogate in any other position is kept alone.
        if (QChar::isHighSurrogate(c) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1)))
            c = QChar::surrogateToUcs4(char16_t(c), unit(++i));
        AppendUnit(kept, c);
    }
    return kept;
}

QByteArray KeptToUtf16(QByteArrayView kept, bool littleEndian)
{
    // No character takes more units than it has bytes.
    QByteArray bytes(2 * kept.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const auto put = [&out, littleEndian](char16_t u) {
        *out++ = char(littleEndian ? u & 0xFF : u >> 8);
        *out++ = char(littleEndian ? u >> 8 : u & 0xFF);
    };
    ForEachKept(kept, [&](char32_t c) {
        if (QChar::requiresSurrogates(c)) {
            put(QChar::highSurrogate(c));
            put(QChar::lowSurrogate(c));
        } else {
            put(char16_t(c));
        }
    });
    // Most characters use fewer output bytes than input bytes; for example, a three-byte character
    // gives one unit, which is two bytes, so the buffer is cut to what was written.
    bytes.truncate(out - bytes.constData());
    return bytes;
}

void AppendKept(QByteArray &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // Pairs surrogates the same way Utf16ToKept does, so text and UTF-16 bytes give the same
        // kept bytes.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        AppendUnit(out, c);
    }
}

QString DecodeKept(QByteArrayView kept)
{
    QString text;
    text.reserve(kept.size());
    ForEachKept(kept, [&text](char32_t c) {
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    });
    return text;
}
