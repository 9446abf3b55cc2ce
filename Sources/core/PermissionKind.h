#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

struct PermissionFacts;

// The privacy permissions features may need, in catalogue order.
enum class PermissionKind {
    accessibility,
    camera,
    bluetooth,
    calendar,
    reminders,
    location,
    contacts,
    fullDisk,
    inputMonitoring,
    screenRecording,
    music,
    spotify,
    messages,
    notes,
    systemEvents,
    microphone,
    speech
};

namespace PermissionKinds {

const QList<PermissionKind>& allCases();
QString rawName(PermissionKind kind);
// Exact, case-sensitive match of a raw name; anything else is none.
std::optional<PermissionKind> fromRaw(const QString& raw);
QString title(PermissionKind kind);
QString icon(PermissionKind kind); // symbol name
// The privacy pane's anchor, "Privacy_Camera" and so on.
QString pane(PermissionKind kind);
// "x-apple.systempreferences:com.apple.preference.security?" followed by the pane.
QString settingsLink(PermissionKind kind);
// The five kinds that stand for scripting another application.
bool isAutomation(PermissionKind kind);
// The scripted application's bundle identifier; empty for other kinds.
QString bundleIdentifier(PermissionKind kind);

inline const QString kAllowed = QStringLiteral("Allowed");
inline const QString kNotAllowed = QStringLiteral("Not allowed");
inline const QString kNotAskedYet = QStringLiteral("Not asked yet");
inline const QString kNotRunning = QStringLiteral("Not installed, or not running — nothing to grant yet");

// The status text for what the system let us find out. Nothing on Linux asks the user first, so a
// probed facility is "Allowed" and a missing one "Not allowed"; an automation target is allowed
// while its player is on the session bus. Contacts, full disk access, Messages, Notes and System
// Events have no Linux counterpart and report their absent texts.
QString statusFor(PermissionKind kind, const PermissionFacts& facts);
// The status now, from the shared probe's cache; never blocks and never prompts.
QString status(PermissionKind kind);
// Opens the desktop's settings panel for the kind, or tells the user there is none.
void openSettings(PermissionKind kind);

} // namespace PermissionKinds

inline size_t qHash(PermissionKind kind, size_t seed = 0) { return qHash(int(kind), seed); }
