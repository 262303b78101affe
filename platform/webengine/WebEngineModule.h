#pragma once

#include <QObject>

#include "platform/gui/BrowserEngine.h"

// The browser engine module over Qt WebEngine: the only place the program's
// code touches the engine. Built as a plugin of its own and loaded by
// LoadBrowserEngine() at the first page.
class WebEngineModule : public QObject, public BrowserEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrowserEngine_iid)
    Q_INTERFACES(BrowserEngine)

public:
    WebEngineModule();

    std::unique_ptr<BrowserEngineView> MakeView(QWidget *place) override;
};
