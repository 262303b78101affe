#include "platform/gui/BrowserEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#include "platform/gui/ErrorBox.h"

namespace {

QString &ModuleName()
{
    static QString name;
    return name;
}

// The engine, loaded after the application object exists and drawing in
// software on purpose, notes as it starts that it found no GL context shared
// with the application and no GL to draw with. Both are as intended; the
// notes would only mislead whoever reads the program's output.
QtMessageHandler previousHandler = nullptr;

void DropSoftwareDrawingNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")) ||
         message.startsWith(QLatin1String("No suitable graphics backend found"))))
        return;
    previousHandler(type, context, message);
}

}  // namespace

void SetBrowserEngineModule(const QString &fileName)
{
    ModuleName() = fileName;
}

BrowserEngine &LoadBrowserEngine()
{
    // A fixed name in the program's own folder, never a path from outside.
    const QString name = ModuleName().isEmpty() ? QStringLiteral(TARNWICK_WEBENGINE_MODULE) : ModuleName();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(DropSoftwareDrawingNotes);
    // The module stays loaded once loaded; a later loader finds it at once.
    QPluginLoader loader(path);
    auto *engine = qobject_cast<BrowserEngine *>(loader.instance());
    if (!engine) {
        const QString why = loader.isLoaded() ? QStringLiteral("it is not Tarnwick's browser engine") : loader.errorString();
        throw Exception(QStringLiteral("Unable to load the browser engine %1: %2").arg(QDir::toNativeSeparators(path), why));
    }
    return *engine;
}
