#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

#include "common/EventLoopWait.h"

// Helpers for tests of what a loaded page may open: the engine's view, a
// click into the page (pages may ask to stay, or open a file chooser, only
// after the user has touched them), and the windows left on screen.

// The browser engine's view inside its place, once made.
inline QWidget *EngineView(QWidget *place)
{
    for (QWidget *child : place->findChildren<QWidget *>())
        if (child->inherits("QWebEngineView"))
            return child;
    return nullptr;
}

// How many of the engine's pages the view inside place holds: only the page
// shown, once the pages left are gone.
inline int EnginePages(QWidget *place)
{
    int pages = 0;
    if (QWidget *view = EngineView(place))
        for (QObject *child : view->findChildren<QObject *>())
            pages += child->inherits("QWebEnginePage") ? 1 : 0;
    return pages;
}

// Left clicks in the middle of the page shown in place until the page shows
// that it got one (a page just loaded may not take clicks yet).
inline bool ClickPageUntil(QWidget *place, const std::function<bool()> &got)
{
    const QDeadlineTimer safetyNet(SafetyNetMs);
    while (!got() && !safetyNet.hasExpired()) {
        QWidget *view = EngineView(place);
        QWidget *target = view && view->focusProxy() ? view->focusProxy() : view;
        if (target)
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        WaitUntil(got, 250);
    }
    return got();
}

// Titles of the windows on screen other than main.
inline QStringList VisibleWindows(const QWidget *main)
{
    QStringList titles;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible())
            titles << w->windowTitle();
    return titles;
}

// The message box on screen, if any: where a page's alert shows.
inline QMessageBox *VisibleAlert()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Notes every message box (a page's alert) as it shows, and what moment
// tells at that instant: an alert is seen however soon it goes again.
class ShownAlerts : public QObject
{
public:
    explicit ShownAlerts(std::function<QString()> moment = {}) : moment_(std::move(moment))
    {
        QApplication::instance()->installEventFilter(this);
    }

    QStringList texts;    // each alert's text
    QStringList moments;  // what moment told as each showed

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                texts << box->text();
                if (moment_)
                    moments << moment_();
            }
        return false;
    }

private:
    std::function<QString()> moment_;
};

// Closes any dialog that stays open as a modal one for a second, and counts
// them: a page that would stop the test at such a dialog fails it instead.
class ModalDialogWatch
{
public:
    ModalDialogWatch()
    {
        timer_.setInterval(1000);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal == seen_) {
                closed << modal->windowTitle();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
                modal = nullptr;
            }
            seen_ = modal;
        });
        timer_.start();
    }

    QStringList closed;  // titles of the dialogs it had to close

private:
    QTimer timer_;
    QPointer<QWidget> seen_;
};
