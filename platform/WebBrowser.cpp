#include "platform/WebBrowser.h"

#include <QWidget>
#include <algorithm>

#include "platform/BrowserEngine.h"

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

WebEngineBrowser::WebEngineBrowser(QWidget *place, QObject *parent) : QObject(parent), place_(place) {}

WebEngineBrowser::~WebEngineBrowser() = default;

void WebEngineBrowser::MakeView()
{
    view_ = LoadBrowserEngine().MakeView(place_);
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
    // The stopped load reports its end later, perhaps after the next Navigate;
    // that report must not end the next load's busy time.
    busy_ = false;
    started_ = false;
    pageLoading_ = false;
    // The engine reports a stopped load as complete; the bar stays where the
    // load got to.
    stopped_ = true;
}

bool WebEngineBrowser::Earlier(const QUrl &url) const
{
    const QString u = Comparable(url);
    return u != Comparable(requested_) && std::find(earlier_.begin(), earlier_.end(), u) != earlier_.end();
}

void WebEngineBrowser::LoadingChanged(bool started, const QUrl &url)
{
    // Reports arrive some milliseconds after the fact, so a report about an
    // earlier address may still come in after our Navigate; it is told apart
    // by its address.
    if (started) {
        pageLoading_ = true;
        stopped_ = false;
        if (busy_ && !started_ && !Earlier(url))
            started_ = true;
        return;
    }
    // Succeeded, failed (an unreachable host fails at once) or stopped.
    pageLoading_ = false;
    if (busy_ && (started_ || (joined_ && !Earlier(url)))) {
        busy_ = false;
        started_ = false;
    }
}

void WebEngineBrowser::LoadProgress(int progress)
{
    if (OnProgressChange && !stopped_)
        OnProgressChange(progress, 100);
}
