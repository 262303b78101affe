// Tarnwick: announces one website to search engines and web directories.

#include <memory>

#include "forms/AppStyle.h"
#include "forms/Artwork.h"
#include "forms/Desktop.h"
#include "forms/Unit1.h"
#include "platform/gui/ErrorBox.h"

int main(int argc, char **argv)
{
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
