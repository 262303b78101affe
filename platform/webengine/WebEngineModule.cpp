#include "platform/webengine/WebEngineModule.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQuickWindow>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

class WebEngineView final : public QObject, public BrowserEngineView
{
public:
    explicit WebEngineView(QWidget *place) : view_(new QWebEngineView(place))
    {
        // The control fetches the page and what the page asks for, nothing else.
        view_->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        auto *layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        connect(view_->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            if (OnLoading)
                OnLoading(info.status() == QWebEngineLoadingInfo::LoadStartedStatus, info.url());
        });
        connect(view_->page(), &QWebEnginePage::loadProgress, this, [this](int progress) {
            if (OnProgress)
                OnProgress(progress);
        });
        place->setFocusProxy(view_);
        view_->show();
    }

    // The view belongs to its place and may go before this object.
    void Load(const QUrl &url) override
    {
        if (view_)
            view_->load(url);
    }
    void Stop() override
    {
        if (view_)
            view_->stop();
    }

private:
    QPointer<QWebEngineView> view_;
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
