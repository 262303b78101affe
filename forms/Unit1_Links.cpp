// The Country ID window, the About box and the outside links of the main
// window.
#include <QEvent>
#include <QMovie>
#include <QWindow>

#include "forms/Artwork.h"
#include "forms/Links.h"
#include "forms/Unit1.h"
#include "platform/gui/Shell.h"

namespace {

// Shows a secondary window in front without a modal loop, then disables the
// main window; the secondary window enables it again on its way out.
void ShowInFront(QWidget *window, TForm1 *main)
{
    // Kept above the main window, so a click on the disabled main window
    // cannot bury it. Modal, so that nothing reaches the main window meanwhile,
    // not even the window manager's close requests (its close box, its close
    // key), which a disabled window would still obey; the window manager is
    // told as well. show() still returns at once: no modal loop runs.
    window->winId();
    if (main->windowHandle())
        window->windowHandle()->setTransientParent(main->windowHandle());
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    main->setEnabled(false);
}

// Plays the banners while their page is shown and pauses them while it is
// hidden, so a page nobody sees costs no decoding.
class PlayWhileShown : public QObject
{
public:
    PlayWhileShown(QWidget *page, std::initializer_list<QMovie *> movies) : QObject(page), movies_(movies)
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            for (QMovie *movie : movies_) {
                if (movie->state() == QMovie::NotRunning)
                    movie->start();
                else
                    movie->setPaused(false);
            }
        } else if (event->type() == QEvent::Hide) {
            for (QMovie *movie : movies_)
                if (movie->state() == QMovie::Running)
                    movie->setPaused(true);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QMovie *> movies_;
};

}  // namespace

void TForm1::SetUpOffers()
{
    Artwork::Init();
    auto *banner1 = new QMovie(Artwork::OfferBanner, QByteArray(), RxGIFAnimator1);
    auto *banner2 = new QMovie(Artwork::AffiliateBanner, QByteArray(), RxGIFAnimator2);
    RxGIFAnimator1->setMovie(banner1);
    RxGIFAnimator2->setMovie(banner2);
    new PlayWhileShown(TabSheet5, {banner1, banner2});
    if (TabSheet5->isVisible()) {
        banner1->start();
        banner2->start();
    }
}

void TForm1::SpeedButton6Click()
{
    focusBeforeSecondary_ = focusWidget();
    ShowInFront(Form2.get(), this);
}

void TForm1::About1Click()
{
    focusBeforeSecondary_ = focusWidget();
    ShowInFront(Form3.get(), this);
}

// A click on the greyed main window may still make it the active window (the
// window manager, or Qt asking for it on the press); the secondary window that
// shows takes the activation back, so keys keep going to it.
void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || isEnabled())
        return;
    for (QWidget *window : {static_cast<QWidget *>(Form2.get()), static_cast<QWidget *>(Form3.get())}) {
        if (window && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    }
}

void TForm1::EnableAgain()
{
    setEnabled(true);
    // Disabling took the focus from the control that had it; it gets it back,
    // so the user's typing goes on there once this window is active again.
    if (focusBeforeSecondary_ && focusBeforeSecondary_->isVisible() && focusBeforeSecondary_->isEnabled())
        focusBeforeSecondary_->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::Image1Click()
{
    ShellOpen(this, QString::fromLatin1(Contest_URL));
}

void TForm1::RxGIFAnimator1Click()
{
    ShellOpen(this, QString::fromLatin1(Offer_URL));
}

void TForm1::Label32Click()
{
    ShellOpen(this, QString::fromLatin1(Offer_URL));
}

void TForm1::Label22Click()
{
    ShellOpen(this, QString::fromLatin1(Referral_URL));
}

void TForm1::RxGIFAnimator2Click()
{
    ShellOpen(this, QString::fromLatin1(Referral_URL));
}
