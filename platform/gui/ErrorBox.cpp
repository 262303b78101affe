/*
 * Shows error messages in one box and keeps exceptions out of Qt's event loop: Application::notify
 * and RunGuarded catch Exception and std::exception and pass the message to ShowErrorBox.
 * ShowErrorBox adds a full stop, then sends the text to the test handler set through
 * SetErrorBoxHandler, or else to a modal box captioned by ApplicationTitle.
 */
#include "platform/gui/ErrorBox.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {
std::function<void(const QString &)> &Handler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}
}

QString ErrorBoxText(const QString &message)
{
    // "Not found" ends in 'd', which sorts after '.', so it gains a full stop; "Done!" and
    // "Failed." end in characters at or before '.', so they stay as they are; an empty message
    // stays empty.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString ApplicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    // Cuts at the first dot, so "REPORT.EXE" becomes "REPORT" and then "Report".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void SetErrorBoxHandler(std::function<void(const QString &)> handler)
{
    Handler() = std::move(handler);
}

void ShowErrorBox(const QString &message)
{
    const QString text = ErrorBoxText(message);
    if (Handler()) {
        Handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
    box.exec();
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception &e) {
        ShowErrorBox(e.Message);
    } catch (const std::exception &e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    // An event whose handler threw counts as not handled.
    return false;
}

void RunGuarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const Exception &e) {
        ShowErrorBox(e.Message);
    } catch (const std::exception &e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}
