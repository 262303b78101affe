#pragma once

// Qt texts in failure messages: shown as text, not as bytes.

#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

// A text as std::string, for a message (`<< S(text)`) or a log of them.
inline std::string S(const QString &text)
{
    return text.toStdString();
}

// How a check prints the QString or QStringList it compares.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(texts[i], os);
    }
    *os << '}';
}
