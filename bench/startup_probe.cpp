// Whole-process start-up probe: builds and shows either the real main window
// ("tarnwick"), a bare QMainWindow built the same way ("bare"), or the bare
// window with the same menu bar ("bare-menu", which like ours has to load the
// font database to lay out text), then quits as soon as the window is shown.
// bench/startup.sh times it.

#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstring>

#include "forms/AppStyle.h"
#include "forms/Unit1.h"
#include "platform/gui/ErrorBox.h"

int main(int argc, char **argv)
{
    const bool menu = argc > 1 && std::strcmp(argv[1], "bare-menu") == 0;
    const bool bare = menu || (argc > 1 && std::strcmp(argv[1], "bare") == 0);
    Application app(argc, argv);
    ApplyAppStyle(app);

    QMainWindow *window = bare ? new QMainWindow : new TForm1;
    if (bare)
        window->setWindowTitle(QStringLiteral("Tarnwick 2000"));
    if (menu) {
        window->menuBar()->addMenu(QStringLiteral("File"));
        window->menuBar()->addMenu(QStringLiteral("Help"));
    }
    window->show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int code = app.exec();
    delete window;
    return code;
}
