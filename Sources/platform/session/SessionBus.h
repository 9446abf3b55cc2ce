#pragma once

// The login session's message bus, which desktop services and media players are reached on.
namespace SessionBus {
// Whether a session bus answers (a console or a CI job may have none).
bool reachable();
} // namespace SessionBus
