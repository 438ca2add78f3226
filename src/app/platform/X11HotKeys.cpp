#include "app/platform/QtPlatformServices.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

constexpr int kFirstIdentifier = 33001;

KeySym keySymOf(int virtualKey) {
    switch (virtualKey) {
    case 37:
        return XK_Left;
    case 38:
        return XK_Up;
    case 39:
        return XK_Right;
    case 40:
        return XK_Down;
    default:
        break;
    }
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return KeySym(virtualKey | 0x20); // X keysyms of letters are the lower-case ASCII codes
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return XK_F1 + KeySym(virtualKey - 0x70);
    return NoSymbol;
}

unsigned x11Modifiers(int modifiers) {
    return ((modifiers & 1) ? ControlMask : 0u) | ((modifiers & 2) ? ShiftMask : 0u) |
           ((modifiers & 4) ? Mod1Mask : 0u);
}

// Caps Lock and Num Lock are not modifiers to a user: the key is grabbed with each of them.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

bool grabFailed = false;
int recordGrabError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess)
        grabFailed = true;
    return 0;
}

} // namespace

class X11HotKeys::Filter : public QAbstractNativeEventFilter {
  public:
    struct Grab {
        unsigned keyCode;
        unsigned modifiers;
        std::function<void()> onPress;
    };
    QList<Grab> grabs;
    Display* display = nullptr;
    bool grabbed = false;

    // Takes every key from the other programs (true), or gives it back (false). A key another
    // program took meanwhile is left to it until the next time.
    void setGrabbed(bool grab) {
        if (grab == grabbed || !display)
            return;
        grabbed = grab;
        const Window root = DefaultRootWindow(display);
        XSync(display, False);
        const XErrorHandler previous = XSetErrorHandler(recordGrabError);
        for (const Grab& g : grabs)
            for (const unsigned lock : kLockVariants) {
                if (grab)
                    XGrabKey(display, g.keyCode, g.modifiers | lock, root, True, GrabModeAsync,
                             GrabModeAsync);
                else
                    XUngrabKey(display, g.keyCode, g.modifiers | lock, root);
            }
        XSync(display, False);
        XSetErrorHandler(previous);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7F;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // A press that reaches one of our windows while the key is not grabbed is that window's.
        if (!grabbed)
            return false;
        for (const Grab& grab : grabs) {
            if (grab.keyCode != key->detail || grab.modifiers != (key->state & kRelevantModifiers))
                continue;
            // Handled after the native event, so that a handler may open a dialog safely.
            if (kind == XCB_KEY_PRESS)
                QMetaObject::invokeMethod(qGuiApp, grab.onPress, Qt::QueuedConnection);
            return true; // the key never reaches a window of ours
        }
        return false;
    }
};

X11HotKeys::X11HotKeys() = default;

X11HotKeys::~X11HotKeys() {
    QObject::disconnect(m_followsActivation);
    if (m_filter && qGuiApp) {
        m_filter->setGrabbed(false);
        qGuiApp->removeNativeEventFilter(m_filter.get());
    }
}

int X11HotKeys::registerHotKey(QWidget*, int modifiers, int keyCode, std::function<void()> onPress) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    const KeySym symbol = keySymOf(keyCode);
    if (!display || symbol == NoSymbol)
        return 0;
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        return 0;
    const unsigned wanted = x11Modifiers(modifiers);
    const Window root = DefaultRootWindow(display);

    XSync(display, False);
    grabFailed = false;
    const XErrorHandler previous = XSetErrorHandler(recordGrabError);
    for (const unsigned lock : kLockVariants)
        XGrabKey(display, code, wanted | lock, root, True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (grabFailed) {
        // Another program holds the key: run without it.
        for (const unsigned lock : kLockVariants)
            XUngrabKey(display, code, wanted | lock, root);
        XSync(display, False);
        return 0;
    }
    if (!m_filter) {
        m_filter = std::make_unique<Filter>();
        m_filter->display = display;
        m_filter->grabbed = true;
        qGuiApp->installNativeEventFilter(m_filter.get());
        // Inside the program the key does what the focused control does with it (a combo box
        // chooses, a dialog moves its selection): it is taken only while another program is active.
        m_followsActivation = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
                                               [filter = m_filter.get()](Qt::ApplicationState state) {
                                                   filter->setGrabbed(state != Qt::ApplicationActive);
                                               });
    }
    m_filter->grabs.append({code, wanted, std::move(onPress)});
    if (!m_filter->grabbed) // the program is active: the key stays with it for now
        for (const unsigned lock : kLockVariants)
            XUngrabKey(display, code, wanted | lock, root);
    m_filter->setGrabbed(QGuiApplication::applicationState() != Qt::ApplicationActive);
    return kFirstIdentifier + int(m_filter->grabs.size()) - 1;
}
