#pragma once

class QWidget;

// Centres a top-level window on the desktop of its screen, frame included:
// the title bar and borders that the window manager adds count, not only the
// window's own area. Call once, before the window is first shown. The frame's
// size is known only once the window manager has framed the window, so the
// window is placed by its own size now and set right as it first appears.
void CentreOnDesktop(QWidget *window);
