// A desktop portal that offers global shortcuts, as xdg-desktop-portal does, scripted for the
// tests: it answers every request at once, prints what it is asked ("session PATH", "bound ID
// TRIGGER DESCRIPTION"), and presses a shortcut when test.FakePortal.Press(ID) is called on /test.
// With --refuse it answers BindShortcuts as a user who said no.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>

#include <cstdio>

// One entry of the list that BindShortcuts takes. The two operators below carry it over D-Bus, and
// main registers it before anything is exported.
struct Shortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(Shortcut)

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut) {
    // The order of the fields inside the structure is the wire format: a string, then a map of
    // variants. The reading operator has to follow the same order.
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    // Output to a pipe is held back in a buffer; without the flush a test waiting for a line would
    // not see it while the portal runs.
    std::fflush(stdout);
}
} // namespace

// Answers in two steps, as portal calls do: the call returns a request path at once, and the
// outcome follows as a Response signal on that path. QDBusContext gives access to the call being
// handled, which sender() needs, so sender() works only inside a D-Bus call.
class GlobalShortcuts : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
  public:
    explicit GlobalShortcuts(bool refuse) : m_refuse(refuse) {}
    uint version() const { return 1; }
    // The session last created, empty until then. A second CreateSession replaces it, and Press
    // sends its signal for this one.
    QDBusObjectPath session;

  public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options) {
        // A caller named :1.42 with the token "abc" gets a path ending in session/1_42/abc.
        session = QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                      .arg(sender(), options.value("session_handle_token").toString()));
        say(QStringLiteral("session ") + session.path());
        // The handle travels in the results as a string, although BindShortcuts takes it as an
        // object path.
        return answer(options, 0, {{QStringLiteral("session_handle"), session.path()}});
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& sessionHandle, const QList<Shortcut>& shortcuts,
                                  const QString&, const QVariantMap& options) {
        for (const Shortcut& shortcut : shortcuts)
            say(QStringLiteral("bound %1 %2 %3")
                    .arg(shortcut.id, shortcut.properties.value("preferred_trigger").toString(),
                         shortcut.properties.value("description").toString()));
        // A wrong session is only printed, for the test to notice; the request is still answered.
        if (sessionHandle != session)
            say(QStringLiteral("unknown session ") + sessionHandle.path());
        return answer(options, m_refuse ? 1 : 0, {});
    }

  signals:
    void Activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);

  private:
    // The caller's unique name as the request's path holds it.
    QString sender() const {
        // A unique name such as :1.42 loses its colon and has its dots replaced, since an object
        // path element may hold neither: 1_42.
        QString name = message().service().mid(1);
        return name.replace(u'.', u'_');
    }
    // The request's object, and its Response once the call has returned.
    QDBusObjectPath answer(const QVariantMap& options, uint response, const QVariantMap& results) {
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender(), options.value("handle_token").toString());
        // The timer fires when control is back in the event loop, after this method has returned
        // its path. The values are captured by copy because the locals are gone by then.
        QTimer::singleShot(0, [path, response, results] {
            QDBusMessage signal =
                QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            signal << response << results;
            QDBusConnection::sessionBus().send(signal);
        });
        return QDBusObjectPath(path);
    }
    bool m_refuse;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "test.FakePortal")
  public:
    explicit Control(GlobalShortcuts& portal) : m_portal(portal) {}
  public slots:
    void Press(const QString& id) { emit m_portal.Activated(m_portal.session, id, 0, {}); }

  private:
    GlobalShortcuts& m_portal;
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Both the entry and the list of entries need registering before the portal is exported: Qt
    // has to know their D-Bus types to offer BindShortcuts and to read its arguments.
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    GlobalShortcuts portal(app.arguments().contains(QStringLiteral("--refuse")));
    Control control(portal);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The service name is claimed last, so a client that sees the name appear finds both objects
    // in place. The first step that fails skips the others.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerObject(QStringLiteral("/test"), &control, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        say(QStringLiteral("cannot serve: ") + bus.lastError().message());
        return 1;
    }
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "FakePortal.moc"
