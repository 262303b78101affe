#include "platform/webengine/WebEngineModule.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QQuickWindow>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// A page never waits for the user: the run goes on while the page is shown,
// and a page waiting for an answer would stop loading, keep the engine from
// leaving it, and leave a window behind. Questions get at once the answer a
// browser gives when it holds dialogs back (Cancel; leaving allowed), an
// alert's text is shown beside the page without stopping it, and the file
// chooser, which only the user's own click opens, goes away when the page is
// left.
//
// Each address gets a page of its own, so a page has no history of another
// engine, and once left it is ended: nothing of it can load, alert or take
// the view back.
class EnginePage final : public QWebEnginePage
{
public:
    explicit EnginePage(QWidget *view) : QWebEnginePage(view), view_(view)
    {
        // The control fetches the page and what the page asks for, nothing else.
        settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        // Cancelled at once: the server's refusal is shown. Left unanswered,
        // the engine would ask the server again and again with no name.
        const auto cancel = [](const QUrl &, QAuthenticator *authenticator) { *authenticator = QAuthenticator(); };
        connect(this, &QWebEnginePage::authenticationRequired, this, cancel);
        connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
                [cancel](const QUrl &url, QAuthenticator *authenticator, const QString &) { cancel(url, authenticator); });
        // A certificate error needs nothing here: left alone, the engine
        // refuses the certificate and the load ends as failed.
    }

    // The page is being left, or stopped: its windows go.
    void CloseDialogs()
    {
        if (alert_)
            alert_->close();
        if (fileDialog_)
            fileDialog_->reject();
    }

    // The page has been left: its windows go and the page with them. A page
    // inside its file chooser is still on the call stack, so it goes once
    // the chooser has returned.
    void End()
    {
        CloseDialogs();
        if (fileDialog_)
            ended_ = true;
        else
            delete this;
    }

protected:
    void javaScriptAlert(const QUrl &, const QString &msg) override
    {
        if (!alert_) {
            alert_ = new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, view_);
            alert_->setWindowModality(Qt::NonModal);
            alert_->setTextFormat(Qt::PlainText);
            alert_->setAttribute(Qt::WA_DeleteOnClose);
            // Typing in the main window goes on there.
            alert_->setAttribute(Qt::WA_ShowWithoutActivating);
        }
        alert_->setWindowTitle(QStringLiteral("Javascript Alert - %1").arg(url().toString()));
        alert_->setText(msg);
        alert_->show();
    }

    bool javaScriptConfirm(const QUrl &, const QString &msg) override
    {
        // The engine asks whether to leave a page through this same call;
        // leaving is what the run asked for.
        return msg == QCoreApplication::translate("QWebEnginePage", "Are you sure you want to leave this page? "
                                                                    "Changes that you made may not be saved.");
    }

    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }

    QStringList chooseFiles(FileSelectionMode mode, const QStringList &, const QStringList &) override
    {
        QFileDialog dialog(view_);
        dialog.setFileMode(mode == FileSelectOpenMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        fileDialog_ = &dialog;
        const bool chosen = dialog.exec() == QDialog::Accepted;
        if (ended_) {
            deleteLater();
            return {};
        }
        return chosen ? dialog.selectedFiles() : QStringList();
    }

private:
    QWidget *view_;
    QPointer<QMessageBox> alert_;
    QPointer<QFileDialog> fileDialog_;
    bool ended_ = false;
};

class WebEngineView final : public QObject, public BrowserEngineView
{
public:
    explicit WebEngineView(QWidget *place) : view_(new QWebEngineView(place))
    {
        auto *layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        place->setFocusProxy(view_);
        view_->show();
    }

    // The view belongs to its place and may go before this object; its pages
    // go with it.
    void Load(const QUrl &url) override
    {
        if (!view_)
            return;
        auto *page = new EnginePage(view_);
        connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            if (OnLoading)
                OnLoading(info.status() == QWebEngineLoadingInfo::LoadStartedStatus, info.url());
        });
        connect(page, &QWebEnginePage::loadProgress, this, [this](int progress) {
            if (OnProgress)
                OnProgress(progress);
        });
        view_->setPage(page);
        // The page left says nothing more, also while it is being ended.
        if (page_) {
            page_->disconnect(this);
            page_->End();
        }
        page_ = page;
        page->load(url);
    }
    void Stop() override
    {
        if (!page_)
            return;
        page_->CloseDialogs();
        page_->triggerAction(QWebEnginePage::Stop);
    }

private:
    QPointer<QWebEngineView> view_;
    QPointer<EnginePage> page_;
};

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// Qt WebEngine 6.4 logs its start-up settings, read from the GL context
// shared with the application, without checking that there is one: with
// none, that log crashes it. It stays off.
void EngineLogFilter(QLoggingCategory *category)
{
    if (previousFilter)  // null while the filter is being installed
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0)
        category->setEnabled(QtInfoMsg, false);
}

}  // namespace

WebEngineModule::WebEngineModule()
{
    // Loaded after the application object exists, the engine has no GL
    // context shared with the windows (that must be made before the
    // application object, and costs the whole GL stack at start-up). Without
    // one it draws its pages in software; the view is drawn in software too.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Then nothing in the process draws with GL, and the engine's probe for
    // GL threading need not load the GL stack (some 60 MB) to learn it. A
    // choice made in the environment stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    previousFilter = QLoggingCategory::installFilter(EngineLogFilter);
}

std::unique_ptr<BrowserEngineView> WebEngineModule::MakeView(QWidget *place)
{
    return std::make_unique<WebEngineView>(place);
}
