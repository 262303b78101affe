// Tarnwick: announces one website to search engines and web directories.

#include "forms/AppStyle.h"
#include "forms/Artwork.h"
#include "forms/Desktop.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/gui/ErrorBox.h"

int main(int argc, char **argv)
{
    // Nothing of the browser engine here: its module is loaded by the first
    // "Submit" (platform/BrowserEngine.h).
    Application app(argc, argv);
    ApplyAppStyle(app);
    app.setWindowIcon(Artwork::ProgramIcon());

    int code = 0;
    try {
        auto *form1 = new TForm1;
        // Secondary windows: created hidden after the main window.
        Form2 = new TForm2;
        Form3 = new TForm3;
        // Closing the main window ends the program, even while one of these shows.
        Form2->setAttribute(Qt::WA_QuitOnClose, false);
        Form3->setAttribute(Qt::WA_QuitOnClose, false);

        CentreOnDesktop(form1);
        form1->show();
        code = app.exec();
        delete Form3;
        delete Form2;
        delete form1;
    } catch (const Exception &e) {
        // A window that cannot be built ends the program before it shows.
        ShowErrorBox(e.Message);
        return 1;
    }
    return code;
}
