/*
 * Binds global hot keys through the desktop portal on the session bus, as a chain of asynchronous
 * steps. The first add() queues bind(), which asks for a session; sessionCreated() then sends the
 * collected shortcuts in one BindShortcuts call, and shortcutsBound() reports the outcome. From
 * then on shortcutActivated() turns the portal's ids back into key combinations by their place in
 * m_shortcuts. A failed call or a non-zero response ends the chain with refused().
 */
#include "app/platform/PortalShortcuts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// One shortcut as the portal takes it: (sa{sv}), its id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The id carries the place in m_shortcuts counted from 1: index 0 gives "picture-manager-1".
// Binding and activation both use it, so entries must keep their places once bound.
QString idOf(int index) {
    return QStringLiteral("picture-manager-%1").arg(index + 1);
}

// The object a request's answer comes from: the portal names it after the caller's unique bus
// name and the token the caller chose.
QString requestPath(const QString& token) {
    // The leading colon goes and dots become underscores: for ":1.42" and the token
    // "picture_manager_1" the path ends in "/request/1_42/picture_manager_1".
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(u'.', u'_');
    return kPath + QStringLiteral("/request/") + sender + u'/' + token;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

QString PortalShortcuts::triggerText(QKeyCombination key) {
    // The modifiers come first, in a fixed order, then the key: Ctrl+Shift+C gives "CTRL+SHIFT+c",
    // where C lies 2 after Key_A and so becomes 'a' + 2.
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (modifiers.testFlag(Qt::ControlModifier))
        parts.append(QStringLiteral("CTRL"));
    if (modifiers.testFlag(Qt::AltModifier))
        parts.append(QStringLiteral("ALT"));
    if (modifiers.testFlag(Qt::ShiftModifier))
        parts.append(QStringLiteral("SHIFT"));
    // The key by its keysym name: lower-case letters, digits, F1 to F12 and the arrows.
    const Qt::Key k = key.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        parts.append(QChar(u'a' + (k - Qt::Key_A)));
    else if (k >= Qt::Key_0 && k <= Qt::Key_9)
        parts.append(QChar(u'0' + (k - Qt::Key_0)));
    else if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        parts.append(QStringLiteral("F%1").arg(k - Qt::Key_F1 + 1));
    else if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down)
        parts.append(k == Qt::Key_Left ? QStringLiteral("Left")
                     : k == Qt::Key_Right ? QStringLiteral("Right")
                     : k == Qt::Key_Up    ? QStringLiteral("Up")
                                          : QStringLiteral("Down"));
    return parts.join(u'+');
}

void PortalShortcuts::add(const Shortcut& shortcut) {
    // Only the first shortcut queues the bind. It runs once control is back in the event loop, so
    // shortcuts added in the same go are all in the list by then.
    if (m_shortcuts.isEmpty())
        QTimer::singleShot(0, this, &PortalShortcuts::bind);
    m_shortcuts.append(shortcut);
}

void PortalShortcuts::bind() {
    // Qt D-Bus can only marshal the shortcut list in sessionCreated() once both types are
    // registered.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    request(QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("session_handle_token"), QStringLiteral("picture_manager")}}},
            SLOT(sessionCreated(uint, QVariantMap)));
}

// The last of `arguments` must be the options map, since the token is put into it. The counter
// gives each request its own token, and so its own answer path.
void PortalShortcuts::request(const QString& method, QList<QVariant> arguments, const char* answer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("picture_manager_%1").arg(++m_requests);
    // Listened for before the call: the answer may come before the call returns.
    bus.connect(kService, requestPath(token), kRequestInterface, QStringLiteral("Response"), this, answer);
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method] {
        watcher->deleteLater();
        // Only a failure of the call itself is handled here; the outcome of an accepted request
        // comes to the `answer` slot.
        if (watcher->isError())
            emit refused(method + QStringLiteral(": ") + watcher->error().message());
    });
}

void PortalShortcuts::sessionCreated(uint response, const QVariantMap& results) {
    if (response != 0) {
        emit refused(QStringLiteral("CreateSession: response %1").arg(response));
        return;
    }
    // The portal gives the session's object path as a string.
    m_session = QDBusObjectPath(results.value(QStringLiteral("session_handle")).toString());
    // Connected before the shortcuts are bound, so that no early press is missed.
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                                          SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    QList<PortalShortcut> shortcuts;
    for (int i = 0; i < m_shortcuts.size(); ++i)
        shortcuts.append({idOf(i),
                          {{QStringLiteral("description"), m_shortcuts[i].description},
                           {QStringLiteral("preferred_trigger"), triggerText(m_shortcuts[i].key)}}});
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(m_session), QVariant::fromValue(shortcuts), QString(), QVariantMap()},
            SLOT(shortcutsBound(uint, QVariantMap)));
}

void PortalShortcuts::shortcutsBound(uint response, const QVariantMap&) {
    // 1: the user said no; 2: the desktop ended the interaction.
    if (response != 0)
        emit refused(QStringLiteral("BindShortcuts: response %1").arg(response));
    else
        emit bound();
}

void PortalShortcuts::shortcutActivated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                        const QVariantMap&) {
    // The match rule names no session, so an activation that belongs to another one is dropped
    // here.
    if (session != m_session)
        return;
    for (int i = 0; i < m_shortcuts.size(); ++i)
        if (id == idOf(i))
            emit activated(m_shortcuts[i].key);
}
