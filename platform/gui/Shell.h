#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// Hands an address (a web page, or "mailto:" and a mail address) to the
// desktop, which opens it in the user's own browser or mail program. Nothing
// waits for it, and nothing is reported when no program takes it: the caller
// carries on as if it had opened. No command line is ever built from it.
// parent is the window that holds the link.
void ShellOpen(QWidget *parent, const QString &address);

// The address as the desktop receives it: taken as written, so its
// percent-escapes stay escapes and nothing is encoded a second time.
QUrl ShellUrl(const QString &address);

// Tests record the calls instead of starting a program; an empty function
// restores the desktop.
void SetShellHandler(std::function<void(QWidget *parent, const QString &address)> handler);
