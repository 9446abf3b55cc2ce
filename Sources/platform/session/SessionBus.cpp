/*
 * Reports whether the process has a working session bus connection.
 */
#include "platform/session/SessionBus.h"

#include <QDBusConnection>

namespace SessionBus {

bool reachable() { return QDBusConnection::sessionBus().isConnected(); }

} // namespace SessionBus
