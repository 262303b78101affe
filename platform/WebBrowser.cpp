#include "platform/WebBrowser.h"

#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>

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
    return u.toString(QUrl::FullyDecoded);
}
}

WebEngineBrowser::WebEngineBrowser(QWidget *place, QObject *parent) : QObject(parent), place_(place) {}

void WebEngineBrowser::MakeView()
{
    view_ = new QWebEngineView(place_);
    // The control fetches the page and what the page asks for, nothing else.
    view_->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    auto *layout = new QVBoxLayout(place_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_->page(), &QWebEnginePage::loadingChanged, this, &WebEngineBrowser::LoadingChanged);
    connect(view_->page(), &QWebEnginePage::loadProgress, this, &WebEngineBrowser::LoadProgress);
    place_->setFocusProxy(view_);
    view_->show();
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
    view_->load(requested_);
}

void WebEngineBrowser::Stop()
{
    if (view_)
        view_->stop();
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

void WebEngineBrowser::LoadingChanged(const QWebEngineLoadingInfo &info)
{
    // Reports arrive some milliseconds after the fact, so a report about an
    // earlier address may still come in after our Navigate; it is told apart
    // by its address.
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        pageLoading_ = true;
        stopped_ = false;
        if (busy_ && !started_ && !Earlier(info.url()))
            started_ = true;
        return;
    }
    // Succeeded, failed (an unreachable host fails at once) or stopped.
    pageLoading_ = false;
    if (busy_ && (started_ || (joined_ && !Earlier(info.url())))) {
        busy_ = false;
        started_ = false;
    }
}

void WebEngineBrowser::LoadProgress(int progress)
{
    if (OnProgressChange && !stopped_)
        OnProgressChange(progress, 100);
}
