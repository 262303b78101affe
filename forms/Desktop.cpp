#include "forms/Desktop.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QPoint CentredFrame(const QWidget *window)
{
    const QRect desk = window->screen()->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    return desk.topLeft() + QPoint((desk.width() - frame.width()) / 2, (desk.height() - frame.height()) / 2);
}

// Moves the window once, when it is first exposed: by then the window manager
// has framed it and told its frame's extents.
class CentreWhenExposed : public QObject
{
public:
    explicit CentreWhenExposed(QWidget *window) : QObject(window), window_(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            const QPoint at = CentredFrame(window_);
            if (window_->pos() != at)
                window_->move(at);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *window_;
};

}  // namespace

void CentreOnDesktop(QWidget *window)
{
    window->move(CentredFrame(window));
    window->winId();  // the native window, whose first exposure is awaited
    new CentreWhenExposed(window);
}
