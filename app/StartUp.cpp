#include "app/StartUp.h"

#include <csignal>
#include <memory>

#include "forms/AppStyle.h"
#include "forms/Artwork.h"
#include "forms/Desktop.h"
#include "forms/Unit1.h"
#include "platform/gui/ErrorBox.h"

namespace {

// Under a file-size limit (ulimit -f) a write past it then fails like one to
// a full disk, and the save shows its error box, instead of the signal ending
// the program with the user's edits.
void IgnoreFileSizeSignal()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

int RunProgram(int &argc, char **argv)
{
    IgnoreFileSizeSignal();

    // Nothing of the browser engine here: its module is loaded by the first
    // "Submit" (platform/BrowserEngine.h).
    Application app(argc, argv);
    ApplyAppStyle(app);
    app.setWindowIcon(Artwork::ProgramIcon());

    try {
        // The main window makes the Country ID window and the About box, hidden.
        const auto form1 = std::make_unique<TForm1>();
        CentreOnDesktop(form1.get());
        form1->show();
        return app.exec();
    } catch (const Exception &e) {
        // A window that cannot be built ends the program before it shows.
        ShowErrorBox(e.Message);
        return 1;
    }
}
