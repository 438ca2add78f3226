#pragma once

#include <QDBusObjectPath>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Global shortcuts that the desktop provides through its portal
// (org.freedesktop.portal.GlobalShortcuts, xdg-desktop-portal 1.16 on): where no program may take
// keys (Wayland), the desktop binds them on the program's behalf, asking the user as it sees fit.
class PortalShortcuts : public QObject {
    Q_OBJECT
  public:
    struct Shortcut {
        QKeyCombination key; // the trigger the program prefers
        QString description;
    };

    // The key in the portal's trigger text ("CTRL+ALT+p", "Down").
    static QString triggerText(QKeyCombination key);

    // Asks for `shortcut`: the shortcuts added in one turn of the event loop are bound together,
    // in a session opened with the portal; from then on activated() tells which was pressed. An
    // error of the portal's, or a session without it, ends it with refused(). Nothing waits for the
    // portal's answers.
    void add(const Shortcut& shortcut);

  signals:
    void activated(QKeyCombination key);
    // The portal bound the shortcuts.
    void bound();
    void refused(const QString& why);

  private slots:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void shortcutActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                           const QVariantMap& options);

  private:
    void bind();
    // Calls `method` of the portal with `arguments`, whose last is the options, given a handle
    // token here; the answer comes as a Response signal on the request's object, to `answer`.
    void request(const QString& method, QList<QVariant> arguments, const char* answer);

    QList<Shortcut> m_shortcuts;
    QDBusObjectPath m_session;
    int m_requests = 0;
};
