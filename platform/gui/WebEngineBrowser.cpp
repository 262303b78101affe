#include "platform/gui/WebEngineBrowser.h"

#include <QWidget>
#include <algorithm>

#include "platform/gui/BrowserEngine.h"

QUrl AddressToUrl(const QString &address)
{
    // Tolerant mode encodes what a browser would (blanks, stray "%", non-ASCII)
    // and keeps every existing %XX untouched.
    return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
}

namespace {
// The engine reports the address in its own canonical form ("http://host?q"
// comes back as "http://host/?q", escapes may differ); compare loosely.
QString Comparable(const QUrl &url)
{
    QUrl u = url;
    if (u.path().isEmpty())
        u.setPath(QStringLiteral("/"));
    return u.toString();
}
}

WebEngineBrowser::WebEngineBrowser(QWidget *place, QObject *parent, BrowserEngine *engine, int settleMs)
    : QObject(parent), place_(place), engine_(engine), settleMs_(settleMs)
{
}

WebEngineBrowser::~WebEngineBrowser() = default;

void WebEngineBrowser::MakeView()
{
    view_ = (engine_ ? *engine_ : LoadBrowserEngine()).MakeView(place_);
    view_->OnLoading = [this](bool started, const QUrl &url) { LoadingChanged(started, url); };
    view_->OnProgress = [this](int progress) { LoadProgress(progress); };
}

void WebEngineBrowser::Navigate(const QString &address)
{
    if (!view_)
        MakeView();
    if (!requested_.isEmpty()) {
        earlier_.push_back(Comparable(requested_));
        if (earlier_.size() > 8)
            earlier_.erase(earlier_.begin());
    }
    requested_ = AddressToUrl(address);
    busy_ = true;
    started_ = false;
    settling_ = false;
    startOwed_ = false;
    // The engine reports a start only when the page goes from idle to loading:
    // an address given while a page loads joins that load, and the load's one
    // end report then stands for ours.
    joined_ = pageLoading_;
    view_->Load(requested_);
}

void WebEngineBrowser::Stop()
{
    if (view_)
        view_->Stop();
    // A load stopped before its start was reported still reports that start,
    // for the same address: it is no load of the page's own.
    startOwed_ = busy_ && !started_ && !joined_;
    busy_ = false;
    started_ = false;
    settling_ = false;
    // pageLoading_ stays as last reported: given the next address at once,
    // the engine may report neither this load's end nor the next one's start,
    // and the next load then joins this one.
    // The engine reports a stopped load as complete; the bar stays where the
    // load got to.
    stopped_ = true;
}

bool WebEngineBrowser::Busy() const
{
    return busy_ && !(settling_ && settle_.hasExpired());
}

bool WebEngineBrowser::Earlier(const QUrl &url) const
{
    const QString u = Comparable(url);
    return u != Comparable(requested_) && std::find(earlier_.begin(), earlier_.end(), u) != earlier_.end();
}

void WebEngineBrowser::LoadingChanged(bool started, const QUrl &url)
{
    // Reports arrive some milliseconds after the fact, so a start about an
    // earlier address may still come in after our Navigate; it is told apart
    // by its address.
    if (started) {
        const bool owed = startOwed_ && Comparable(url) == Comparable(requested_);
        startOwed_ = false;
        if (owed)
            return;
        pageLoading_ = true;
        stopped_ = false;
        if (Earlier(url))
            return;
        // The start of our load, or of one the page started itself, even after
        // our load had finished: the page is not done yet.
        busy_ = true;
        started_ = true;
        settling_ = false;
        return;
    }
    // Succeeded, failed (an unreachable host fails at once) or stopped. The
    // one end of a load that ours joined may name the address it replaced; an
    // end that belongs to an earlier load only is followed at once by our
    // load's start, within the settling time.
    pageLoading_ = false;
    startOwed_ = false;
    if (busy_ && !settling_ && (started_ || joined_)) {
        settling_ = true;
        settle_.setRemainingTime(settleMs_);
    }
}

void WebEngineBrowser::LoadProgress(int progress)
{
    if (OnProgressChange && !stopped_)
        OnProgressChange(progress, 100);
}
