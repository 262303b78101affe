#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BrowserEngineView;
class QWidget;

// The browser control as the submit run uses it, and nothing more.
class WebBrowser
{
public:
    virtual ~WebBrowser() = default;

    // Starts loading the address with a plain GET; the page replaces the one shown.
    virtual void Navigate(const QString &address) = 0;
    // Ends the load in progress, if any; the page stays as far as it got.
    virtual void Stop() = 0;
    // True from Navigate until that load has finished, well or not.
    virtual bool Busy() const = 0;

    // Raised as a load progresses; a Progress of -1 carries no position.
    std::function<void(int32_t Progress, int32_t ProgressMax)> OnProgressChange;
};

// An address as the catalogue builds it, for the wire: characters already
// percent-encoded stay as they are ("%26" is not turned into "&"), blanks of
// the fixed pieces go as %20.
QUrl AddressToUrl(const QString &address);

// The browser control over Qt WebEngine. The engine is heavy, so its module
// is loaded and the view made inside its place only when the first address
// is loaded; until then the place stays an empty widget. A module that cannot
// be loaded fails that Navigate with an Exception, and the next tries again.
class WebEngineBrowser : public QObject, public WebBrowser
{
    Q_OBJECT

public:
    explicit WebEngineBrowser(QWidget *place, QObject *parent = nullptr);
    ~WebEngineBrowser() override;

    void Navigate(const QString &address) override;
    void Stop() override;
    bool Busy() const override { return busy_; }

private:
    void MakeView();
    void LoadingChanged(bool started, const QUrl &url);
    void LoadProgress(int progress);
    bool Earlier(const QUrl &url) const;

    QPointer<QWidget> place_;
    std::unique_ptr<BrowserEngineView> view_;
    bool busy_ = false;
    bool started_ = false;      // the start of our latest load has been seen
    bool joined_ = false;       // our latest load joined one in progress
    bool pageLoading_ = false;  // as last reported by the engine
    bool stopped_ = false;      // Stop was called; no load has started since
    QUrl requested_;            // the latest address handed to the view
    std::vector<QString> earlier_;  // the addresses before it, newest last
};
