#include "platform/gui/WebEngineBrowser.h"

#include <QWidget>
#include <utility>

#include "platform/gui/BrowserEngine.h"

QUrl AddressToUrl(const QString &address)
{
    // Tolerant mode encodes what a browser would (blanks, stray "%", non-ASCII)
    // and keeps every existing %XX untouched.
    return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
}

WebEngineBrowser::WebEngineBrowser(QWidget *place, QObject *parent, BrowserEngine *engine, int settleMs)
    : QObject(parent), place_(place), engine_(engine), settleMs_(settleMs)
{
}

WebEngineBrowser::~WebEngineBrowser() = default;

void WebEngineBrowser::MakeView()
{
    view_ = (engine_ ? *engine_ : LoadBrowserEngine()).MakeView(place_);
    view_->OnLoading = [this](bool started, const QUrl &) { LoadingChanged(started); };
    view_->OnProgress = [this](int progress) { LoadProgress(progress); };
}

void WebEngineBrowser::Navigate(const QString &address)
{
    if (!view_)
        MakeView();
    busy_ = true;
    started_ = false;
    settling_ = false;
    startOwed_ = false;
    stopped_ = false;
    view_->Load(AddressToUrl(address));
}

void WebEngineBrowser::Stop()
{
    if (view_)
        view_->Stop();
    // A load stopped before its start was reported still reports that start:
    // it is no load of the page's own.
    startOwed_ = busy_ && !started_;
    busy_ = false;
    started_ = false;
    settling_ = false;
    // The engine reports a stopped load as complete; the bar stays where the
    // load got to.
    stopped_ = true;
}

bool WebEngineBrowser::Busy() const
{
    return busy_ && !(settling_ && settle_.hasExpired());
}

void WebEngineBrowser::LoadingChanged(bool started)
{
    if (started) {
        if (std::exchange(startOwed_, false))
            return;
        // The start of our load, or of one the page started itself, even after
        // our load had finished: the page is not done yet.
        stopped_ = false;
        busy_ = true;
        started_ = true;
        settling_ = false;
        return;
    }
    // Succeeded, failed (an unreachable host fails at once) or stopped. A
    // load that replaces one in progress (a redirect, a script as the page
    // loads) has no finish of its own: the page reports one finish for both.
    startOwed_ = false;
    if (busy_ && !settling_) {
        settling_ = true;
        settle_.setRemainingTime(settleMs_);
    }
}

void WebEngineBrowser::LoadProgress(int progress)
{
    if (OnProgressChange && !stopped_)
        OnProgressChange(progress, 100);
}
