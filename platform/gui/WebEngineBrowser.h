#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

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
// Busy covers every load of the view, also those the page starts itself
// (script, meta refresh, redirect), and ends only with the finish of the
// newest one. A page that moves on at once or by a short timer leaves the
// engine idle for a moment between two loads, so a finish counts only once
// the page has stayed idle for a while (settleMs).
class WebEngineBrowser : public QObject, public WebBrowser
{
    Q_OBJECT

public:
    // Long enough for a page that moves on a second after it has loaded.
    static constexpr int SettleMs = 1500;

    // engine: the engine to load pages with (tests); null loads the module.
    explicit WebEngineBrowser(QWidget *place, QObject *parent = nullptr, BrowserEngine *engine = nullptr,
                              int settleMs = SettleMs);
    ~WebEngineBrowser() override;

    void Navigate(const QString &address) override;
    void Stop() override;
    bool Busy() const override;

private:
    void MakeView();
    void LoadingChanged(bool started, const QUrl &url);
    void LoadProgress(int progress);
    bool Earlier(const QUrl &url) const;

    QPointer<QWidget> place_;
    BrowserEngine *engine_;
    const int settleMs_;
    std::unique_ptr<BrowserEngineView> view_;
    bool busy_ = false;
    bool started_ = false;      // the start of the newest load has been seen
    bool joined_ = false;       // our latest load joined one in progress
    bool settling_ = false;     // the newest load has finished; settle_ runs
    bool startOwed_ = false;    // a stopped load's start report is still to come
    bool pageLoading_ = false;  // as last reported by the engine
    bool stopped_ = false;      // Stop was called; no load has started since
    QDeadlineTimer settle_;
    QUrl requested_;            // the latest address handed to the view
    std::vector<QString> earlier_;  // the addresses before it, newest last
};
