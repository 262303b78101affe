#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

#include "platform/WebBrowser.h"

class BrowserEngine;
class BrowserEngineView;
class QWidget;

// An address as the catalogue builds it, for the wire: characters already
// percent-encoded stay as they are ("%26" is not turned into "&"), blanks of
// the fixed pieces go as %20.
QUrl AddressToUrl(const QString &address);

// The browser control over Qt WebEngine. The engine is heavy, so its module
// is loaded and the view made inside its place only when the first address
// is loaded; until then the place stays an empty widget. A module that cannot
// be loaded fails that Navigate with an Exception, and the next tries again.
//
// Each address loads in a page of its own, and the page left says nothing
// more: every report comes from the page of the newest address. Busy covers
// every load of that page, also those the page starts itself (script, meta
// refresh, redirect), and ends only with the finish of the newest one. A page
// that moves on at once leaves the engine idle for a few milliseconds between
// two loads, so a finish counts only once the page has stayed idle for a
// while (settleMs). A page that waits longer before moving on is done.
class WebEngineBrowser : public QObject, public WebBrowser
{
    Q_OBJECT

public:
    // Pages that move on at once (meta refresh of 0 s, a script just after
    // the load event) start their next load within 30 ms of the last one's
    // finish, even on a busy machine (bench_page_settle); a script as the
    // page loads, a form sent or a redirect leaves no pause at all. This
    // leaves a wide margin and still lets the run leave a page that is done
    // at the next tick.
    static constexpr int SettleMs = 250;

    // engine: the engine to load pages with (tests); null loads the module.
    explicit WebEngineBrowser(QWidget *place, QObject *parent = nullptr, BrowserEngine *engine = nullptr,
                              int settleMs = SettleMs);
    ~WebEngineBrowser() override;

    void Navigate(const QString &address) override;
    void Stop() override;
    bool Busy() const override;

private:
    void MakeView();
    void LoadingChanged(bool started);
    void LoadProgress(int progress);

    QPointer<QWidget> place_;
    BrowserEngine *engine_;
    const int settleMs_;
    std::unique_ptr<BrowserEngineView> view_;
    bool busy_ = false;
    bool started_ = false;    // the start of the page's newest load has been seen
    bool settling_ = false;   // the newest load has finished; settle_ runs
    bool startOwed_ = false;  // a stopped load's start report is still to come
    bool stopped_ = false;    // Stop was called; no load has started since
    QDeadlineTimer settle_;
};
