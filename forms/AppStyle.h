#pragma once

class QApplication;

// The windows are laid out in pixels for an 11-pixel sans-serif at 96 dpi;
// this gives every window the same font and look on any desktop.
void ApplyAppStyle(QApplication &app);
