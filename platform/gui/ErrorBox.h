#pragma once

#include <QApplication>
#include <QString>
#include <functional>

#include "platform/Exception.h"

// The text the error box shows: a full stop is added when the message's last
// character sorts after ".".
QString ErrorBoxText(const QString &message);

// The error box's caption: the program file's name, first letter as stored,
// the rest in lower case.
QString ApplicationTitle();

// Shows the error box (caption, error icon, OK). Tests replace the box with
// their own recorder; an empty function restores the real box.
void ShowErrorBox(const QString &message);
void SetErrorBoxHandler(std::function<void(const QString &text)> handler);

// Handlers run inside Qt's event loop; no exception may escape into it. Every
// event goes through here, and a failure ends that handler at the error box.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs a piece of a handler that was called directly rather than through an
// event (a timer slot, a signal): the same boundary as notify().
void RunGuarded(const std::function<void()> &body);
