#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

// The browser engine is heavy (its own libraries, processes and graphics
// stack), so it lives in a module of its own next to the program and is
// loaded only when the first page is needed. These two classes are all the
// program sees of it; WebEngineBrowser drives them.

// One view of the engine, filling its place.
class BrowserEngineView
{
public:
    virtual ~BrowserEngineView() = default;

    // Loads the address in a page of its own, shown in place of the one
    // before; that page is ended: it loads, runs and shows nothing more.
    virtual void Load(const QUrl &url) = 0;
    // Ends the shown page's load in progress; the page stays.
    virtual void Stop() = 0;

    // The shown page's reports, never a page left: a load has started (true)
    // or ended, well or not (false), for the address it names; and a load's
    // progress, 0 to 100.
    std::function<void(bool started, const QUrl &url)> OnLoading;
    std::function<void(int percent)> OnProgress;
};

// The module's root object.
class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;

    // Makes a view inside place, filling it and shown. The view's widget is a
    // child of place and goes with it.
    virtual std::unique_ptr<BrowserEngineView> MakeView(QWidget *place) = 0;
};

#define BrowserEngine_iid "org.tarnwick.BrowserEngine/1"
Q_DECLARE_INTERFACE(BrowserEngine, BrowserEngine_iid)

// The engine, loaded from the program's own folder on the first call.
// Throws Exception when the module cannot be loaded.
BrowserEngine &LoadBrowserEngine();

// Tests: load the module from another file name in the program's folder; an
// empty name restores the module the program ships with.
void SetBrowserEngineModule(const QString &fileName);
