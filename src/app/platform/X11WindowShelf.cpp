/*
 * Windows are hidden and shown with direct Xlib calls, so Qt is not asked to hide or show them.
 * putAway saves the window's state atoms under its id before unmapping it; putBack takes them out
 * again and writes them before mapping.
 */
#include "app/platform/QtPlatformServices.h"

#include "app/platform/X11Display.h"

#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

QList<long> windowStates(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    QList<long> states;
    // Reads at most 64 atoms; a missing property, or one of another type, gives an empty list.
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &items, &left,
                           &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const long*>(data); // Xlib hands 32-bit items as longs
        states = QList<long>(atoms, atoms + items);
    }
    if (data)
        XFree(data);
    return states;
}

} // namespace

bool X11WindowShelf::putAway(QWindow& window) {
    Display* display = x11Display();
    // A QWindow without a platform window is refused first, since winId() would create one.
    if (!display || !window.handle())
        return false;
    const auto id = Window(window.winId());
    // The states are read before the unmap, while the property is still there.
    m_states.insert(window.winId(), windowStates(display, id, XInternAtom(display, "_NET_WM_STATE", False)));
    XUnmapWindow(display, id);
    // A window is withdrawn by its unmap and a synthetic UnmapNotify sent to the root (ICCCM
    // 4.1.4), which reaches a window manager that does not hear of the unmap itself.
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.event = DefaultRootWindow(display);
    unmapped.xunmap.window = id;
    unmapped.xunmap.from_configure = False;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &unmapped);
    XFlush(display);
    return true;
}

void X11WindowShelf::putBack(QWindow& window) {
    Display* display = x11Display();
    if (!display)
        return;
    const auto id = Window(window.winId());
    // take() also drops the entry, so a second putBack finds an empty list, as does one for a
    // window never put away: the property is then left alone and the window just mapped.
    const QList<long> states = m_states.take(window.winId());
    if (!states.isEmpty())
        XChangeProperty(display, id, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.constData()), int(states.size()));
    XMapWindow(display, id);
    XFlush(display);
}
