#include "app/platform/SessionBus.h"

#include <QDBusConnection>
#include <QThreadPool>

namespace SessionBus {

void connectInTheBackground() {
    // Qt keeps the bus it connected to, or failed to, for every later ask.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

} // namespace SessionBus
