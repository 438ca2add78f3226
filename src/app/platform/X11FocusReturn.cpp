/*
 * One window id is remembered for a later return of the focus, and Ctrl+V is typed as fake key
 * events; with nothing noted the id is 0, which activateX11Window ignores.
 */
#include "app/platform/QtPlatformServices.h"

#include "app/platform/X11Activation.h"
#include "app/platform/X11Display.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

void X11FocusReturn::noteFocusedWindow() {
    m_window = focusedX11Window();
}

void X11FocusReturn::giveBack() {
    activateX11Window(m_window);
}

bool X11FocusReturn::paste() {
    Display* display = x11Display();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor))
        return false;
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L), v = XKeysymToKeycode(display, XK_v);
    if (control == 0 || v == 0)
        return false;
    // Control goes down before V and up after it, so that no modifier stays pressed.
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, v, True, CurrentTime);
    XTestFakeKeyEvent(display, v, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
    return true;
}
