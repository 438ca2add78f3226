#include "app/platform/QtPlatformServices.h"

#include "app/platform/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

KeySym keySymOf(Qt::Key key) {
    switch (key) {
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Down:
        return XK_Down;
    default:
        break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + KeySym(key - Qt::Key_0);
    // The key of a letter is its lower-case keysym: Shift is a modifier of its own.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + KeySym(key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + KeySym(key - Qt::Key_F1);
    return NoSymbol;
}

unsigned x11Modifiers(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ControlModifier) ? ControlMask : 0u) |
           (modifiers.testFlag(Qt::ShiftModifier) ? ShiftMask : 0u) |
           (modifiers.testFlag(Qt::AltModifier) ? Mod1Mask : 0u);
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
        QKeyCombination key;
    };
    explicit Filter(HotKeyService& service) : service(service) {}
    HotKeyService& service;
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
                QMetaObject::invokeMethod(
                    &service, [this, key = grab.key] { emit service.pressed(key); }, Qt::QueuedConnection);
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

bool X11HotKeys::grab(QKeyCombination key, const QString&) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    Display* display = x11Display();
    const KeySym symbol = keySymOf(key.key());
    if (!display || symbol == NoSymbol)
        return false;
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        return false;
    const unsigned wanted = x11Modifiers(key.keyboardModifiers());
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
        return false;
    }
    if (!m_filter) {
        m_filter = std::make_unique<Filter>(*this);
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
    m_filter->grabs.append({code, wanted, key});
    if (!m_filter->grabbed) // the program is active: the key stays with it for now
        for (const unsigned lock : kLockVariants)
            XUngrabKey(display, code, wanted | lock, root);
    m_filter->setGrabbed(QGuiApplication::applicationState() != Qt::ApplicationActive);
    return true;
}
