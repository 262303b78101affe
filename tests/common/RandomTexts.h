#pragma once

#include <QString>
#include <random>

// Texts built to trip a project file: INI syntax, line breaks of every kind,
// blanks at the ends, the escape form of line breaks itself, and characters
// from all of Unicode (no lone surrogates: they are no characters).
class RandomTexts
{
public:
    explicit RandomTexts(unsigned seed) : rng_(seed) {}

    QString Next(int maxPieces = 12)
    {
        static const char *const pieces[] = {
            " ", "  ", "\t", "=", "[", "]", ";", "#", "\"", "'", "\r\n", "\n", "\r", "\\", "\\n", "\\r",
            "\\\\", "\\\\n", ".Escaped", "1", "[User Info]", "Title=x", "CheckBox1=1", "French ", "&a=b",
            "\xC3\xA9", "\xE2\x82\xAC", "\xC2\x81", "\xC2\xA0", "\xE2\x80\xA8", "\xEF\xBB\xBF", "\xE6\x97\xA5\xE6\x9C\xAC",
            "\xF0\x9F\x98\x80", "%", "+",
        };
        const int count = std::uniform_int_distribution<int>(0, maxPieces)(rng_);
        QString text;
        for (int i = 0; i < count; ++i) {
            switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
            case 0:
                text += QString::fromUtf8(pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(rng_)]);
                break;
            case 1:
                text += QChar(char16_t(std::uniform_int_distribution<int>(0x20, 0x7E)(rng_)));
                break;
            default:
                text += AnyCharacter();
                break;
            }
        }
        return text;
    }

    bool Coin() { return std::uniform_int_distribution<int>(0, 1)(rng_) == 1; }
    std::mt19937 &Engine() { return rng_; }

private:
    QString AnyCharacter()
    {
        const char32_t top = Coin() ? 0xFFFF : 0x10FFFF;
        char32_t c;
        do
            c = std::uniform_int_distribution<char32_t>(1, top)(rng_);
        while (c >= 0xD800 && c <= 0xDFFF);
        return QString::fromUcs4(&c, 1);
    }

    std::mt19937 rng_;
};
