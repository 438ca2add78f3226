#pragma once

class QWidget;

// Brings a top-level window to the front with the keyboard focus, as a user's click on it would:
// the window manager is asked as a pager asks it (so that its focus-stealing prevention, meant for
// programs that open windows unasked, lets it through), and without a window manager the X server
// is told directly. Does nothing off X11.
void bringToFront(QWidget* window);
