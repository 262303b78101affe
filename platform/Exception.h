#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A failure inside a command: it ends the command and reaches the one error
// box (platform/gui/ErrorBox.h), which shows Message.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : Message(std::move(message)), Utf8(Message.toUtf8()) {}
    const char *what() const noexcept override { return Utf8.constData(); }
    QString Message;

private:
    QByteArray Utf8;
};
