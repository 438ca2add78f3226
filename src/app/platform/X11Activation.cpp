/*
 * Window activation and focus queries run over the X connection that Qt holds. The root window
 * property _NET_SUPPORTING_WM_CHECK tells whether a window manager is there to read requests and
 * publish the active window, or whether the X server's own focus calls must do. bringToFront lets
 * Qt show the widget first, then passes its native id to activateX11Window, the same path that
 * windows of other programs take.
 */
#include "app/platform/X11Activation.h"

#include "app/platform/X11Display.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>

Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

namespace {

// The first value of a window property of the root window that holds windows, 0 without it.
Window rootWindowProperty(Display* display, const char* name) {
    // True looks the name up without creating it: None means no client has interned it, so no
    // property of that name can exist.
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    Window value = 0;
    // Xlib hands over each format-32 item as an unsigned long, 8 bytes wide on 64-bit Linux, hence
    // the cast below. A missing property also returns Success, but with no items, and value stays
    // 0.
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, AnyPropertyType, &type,
                           &format, &items, &left, &data) == Success &&
        data && items > 0 && format == 32)
        value = Window(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return value;
}

bool hasWindowManager(Display* display) {
    return rootWindowProperty(display, "_NET_SUPPORTING_WM_CHECK") != 0;
}

} // namespace

void bringToFront(QWidget* window) {
    window->showNormal();
    window->raise();
    window->activateWindow();
    activateX11Window(quintptr(window->winId()));
}

void activateX11Window(quintptr id) {
    Display* display = x11Display();
    if (!display || id == 0)
        return;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = Window(id);
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2; // a pager's request: the user asked for this window
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    // Without a window manager nobody answers the request: the focus is set here.
    if (!hasWindowManager(display)) {
        XRaiseWindow(display, Window(id));
        XSetInputFocus(display, Window(id), RevertToParent, CurrentTime);
    }
    // Xlib buffers requests: without the flush they could wait for a later call.
    XFlush(display);
}

quintptr focusedX11Window() {
    Display* display = x11Display();
    if (!display)
        return 0;
    if (hasWindowManager(display))
        return rootWindowProperty(display, "_NET_ACTIVE_WINDOW");
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // PointerRoot is the constant 1, a focus mode and not a window's id.
    return focus == PointerRoot ? 0 : focus; // None is 0 too
}
