#include "app/platform/X11Activation.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>

void bringToFront(QWidget* window) {
    window->showNormal();
    window->raise();
    window->activateWindow();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    const Window id = Window(window->winId());
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = id;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2; // a pager's request: the user asked for this window
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    // Without a window manager nobody answers the request: the focus is set here.
    const Atom supporting = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const bool managed =
        supporting != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), supporting, 0, 1, False, AnyPropertyType,
                           &type, &format, &items, &left, &data) == Success &&
        items > 0;
    if (data)
        XFree(data);
    if (!managed) {
        XRaiseWindow(display, id);
        XSetInputFocus(display, id, RevertToParent, CurrentTime);
    }
    XFlush(display);
}
