#pragma once

// The program from its start to its end, in its start-up order: the process's
// own settings before anything else, the application object with its look and
// icon, the main window (which makes the Country ID window and the About box,
// hidden) centred and shown, then the event loop until the main window
// closes. Gives the program's exit code.
int RunProgram(int &argc, char **argv);
