#pragma once

#include <QtGlobal>

class QWidget;

// Brings a top-level window to the front with the keyboard focus, as a user's click on it would:
// the window manager is asked as a pager asks it (so that its focus-stealing prevention, meant for
// programs that open windows unasked, lets it through), and without a window manager the X server
// is told directly. Does nothing off X11.
void bringToFront(QWidget* window);
// The same for the X11 window `id`, of any program.
void activateX11Window(quintptr id);
// The X11 window with the keyboard focus: the window manager's active window, or without one the
// X server's input focus; 0 for none, and off X11.
quintptr focusedX11Window();
