/*
 * Takes each global hot key through m_x11 when Qt runs on xcb, and otherwise through one
 * PortalShortcuts, made at the first such grab and kept for later ones. The signals of both are
 * passed on as this object's own.
 */
#include "app/platform/PortalShortcuts.h"
#include "app/platform/QtPlatformServices.h"

#include <QDBusConnection>
#include <QGuiApplication>

DesktopHotKeys::DesktopHotKeys() {
    connect(&m_x11, &HotKeyService::pressed, this, &HotKeyService::pressed);
}

DesktopHotKeys::~DesktopHotKeys() = default;

bool DesktopHotKeys::grab(QKeyCombination key, const QString& description) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return m_x11.grab(key, description);
    // Without a session bus there is no portal to ask.
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    if (!m_portal) {
        m_portal = std::make_unique<PortalShortcuts>();
        connect(m_portal.get(), &PortalShortcuts::activated, this, &HotKeyService::pressed);
        connect(m_portal.get(), &PortalShortcuts::bound, this, &HotKeyService::boundByDesktop);
        connect(m_portal.get(), &PortalShortcuts::refused, this, &HotKeyService::lost);
    }
    m_portal->add({key, description});
    // The portal answers later, so true only means the key was handed over.
    return true;
}
