#include "platform/gui/Shell.h"

#include <QDesktopServices>

namespace {
std::function<void(QWidget *, const QString &)> &Handler()
{
    static std::function<void(QWidget *, const QString &)> handler;
    return handler;
}
}  // namespace

QUrl ShellUrl(const QString &address)
{
    // Strict: an address that is not already a valid URL is not repaired.
    return QUrl(address, QUrl::StrictMode);
}

void ShellOpen(QWidget *parent, const QString &address)
{
    if (Handler()) {
        Handler()(parent, address);
        return;
    }
    // The desktop has no use for the parent window; the result is not read.
    (void)QDesktopServices::openUrl(ShellUrl(address));
}

void SetShellHandler(std::function<void(QWidget *parent, const QString &address)> handler)
{
    Handler() = std::move(handler);
}
