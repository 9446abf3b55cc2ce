/*
 * Answers questions about privacy permissions from one constant table: names, icon, settings pane
 * and, for automation kinds, the target application. The simple lookups index that table by the
 * enum's value, while the search by raw name scans it. Status does not come from the table:
 * statusFor turns a set of probed facts into one of the fixed texts, and status feeds it the
 * shared probe's facts. Keeping the two apart lets statusFor run on any facts a caller supplies.
 */
#include "core/PermissionKind.h"

#include "core/Links.h"
#include "platform/base/PermissionProbe.h"

#include <array>

namespace PermissionKinds {

namespace {

struct Entry {
    PermissionKind kind;
    const char* raw;
    const char* title;
    const char* icon;
    const char* pane;
    // Must be an empty string, not null: isAutomation reads its first character.
    const char* bundle; // automation target, else empty
};

// The rows must stand in the enum's order, because entry() uses the enum value as the index:
// camera is 1 and so the second row. When adding a kind, insert its row at the same position and
// raise the count; a count larger than the rows would leave null strings at the end.
constexpr std::array<Entry, 17> kTable{{
    {PermissionKind::accessibility, "accessibility", "Accessibility", "accessibility", "Privacy_Accessibility", ""},
    {PermissionKind::camera, "camera", "Camera", "video.fill", "Privacy_Camera", ""},
    {PermissionKind::bluetooth, "bluetooth", "Bluetooth", "dot.radiowaves.left.and.right", "Privacy_Bluetooth", ""},
    {PermissionKind::calendar, "calendar", "Calendar", "calendar", "Privacy_Calendars", ""},
    {PermissionKind::reminders, "reminders", "Reminders", "checklist", "Privacy_Reminders", ""},
    {PermissionKind::location, "location", "Location", "location.fill", "Privacy_LocationServices", ""},
    {PermissionKind::contacts, "contacts", "Contacts", "person.crop.circle.fill", "Privacy_Contacts", ""},
    {PermissionKind::fullDisk, "fullDisk", "Full Disk Access", "externaldrive.fill", "Privacy_AllFiles", ""},
    {PermissionKind::inputMonitoring, "inputMonitoring", "Input Monitoring", "hand.tap.fill", "Privacy_ListenEvent",
     ""},
    {PermissionKind::screenRecording, "screenRecording", "Screen Recording", "record.circle", "Privacy_ScreenCapture",
     ""},
    {PermissionKind::music, "music", "Music", "applescript.fill", "Privacy_Automation", "com.apple.Music"},
    {PermissionKind::spotify, "spotify", "Spotify", "applescript.fill", "Privacy_Automation", "com.spotify.client"},
    {PermissionKind::messages, "messages", "Messages", "applescript.fill", "Privacy_Automation", "com.apple.MobileSMS"},
    {PermissionKind::notes, "notes", "Notes", "applescript.fill", "Privacy_Automation", "com.apple.Notes"},
    {PermissionKind::systemEvents, "systemEvents", "System Events", "applescript.fill", "Privacy_Automation",
     "com.apple.systemevents"},
    {PermissionKind::microphone, "microphone", "Microphone", "mic.fill", "Privacy_Microphone", ""},
    {PermissionKind::speech, "speech", "Speech Recognition", "waveform", "Privacy_SpeechRecognition", ""},
}};

// The index is not checked, so the kind must be one of the declared enumerators. Use fromRaw for
// stored or typed names, which yields none for unknown ones.
const Entry& entry(PermissionKind kind) { return kTable[size_t(kind)]; }

QString allowedIf(bool present) { return present ? kAllowed : kNotAllowed; }

// The MPRIS player that stands for an automation target; none for targets Linux lacks.
std::optional<QString> playerName(PermissionKind kind) {
    // These names are looked up in the probe's list of media players, so they must match its
    // spelling.
    switch (kind) {
    case PermissionKind::music: return QStringLiteral("music");
    case PermissionKind::spotify: return QStringLiteral("spotify");
    default: return std::nullopt;
    }
}

} // namespace

const QList<PermissionKind>& allCases() {
    // Built once, on the first call, in table order. The static list lives until the program ends,
    // so callers may keep the reference.
    static const QList<PermissionKind> all = [] {
        QList<PermissionKind> l;
        for (const Entry& e : kTable) l << e.kind;
        return l;
    }();
    return all;
}

QString rawName(PermissionKind kind) { return QString::fromLatin1(entry(kind).raw); }

std::optional<PermissionKind> fromRaw(const QString& raw) {
    for (const Entry& e : kTable)
        if (raw == QLatin1String(e.raw)) return e.kind;
    return std::nullopt;
}

QString title(PermissionKind kind) { return QString::fromLatin1(entry(kind).title); }
QString icon(PermissionKind kind) { return QString::fromLatin1(entry(kind).icon); }
QString pane(PermissionKind kind) { return QString::fromLatin1(entry(kind).pane); }

QString settingsLink(PermissionKind kind) {
    // The automation kinds share one pane, so they all get the same link.
    return QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") + pane(kind);
}

// A row counts as automation when its bundle is not empty; there is no separate flag to keep in
// step.
bool isAutomation(PermissionKind kind) { return *entry(kind).bundle != '\0'; }
QString bundleIdentifier(PermissionKind kind) { return QString::fromLatin1(entry(kind).bundle); }

QString statusFor(PermissionKind kind, const PermissionFacts& facts) {
    // Automation kinds are settled here and never reach the switch below.
    if (isAutomation(kind)) {
        // Messages, Notes and System Events have no player name, so the test stops before the
        // lookup and they report kNotRunning whatever the facts say. Music is allowed only while
        // "music" is among the players.
        const std::optional<QString> player = playerName(kind);
        // A player on the session bus takes commands from any client of the same user.
        return player && facts.mediaPlayers.contains(*player) ? kAllowed : kNotRunning;
    }
    switch (kind) {
    // Kinds that share a label depend on the same fact, so their statuses change together.
    case PermissionKind::accessibility:
    case PermissionKind::inputMonitoring: return allowedIf(facts.inputControl);
    case PermissionKind::camera: return allowedIf(facts.camera);
    case PermissionKind::bluetooth: return allowedIf(facts.bluetooth);
    case PermissionKind::calendar:
    case PermissionKind::reminders: return allowedIf(facts.calendars);
    case PermissionKind::location: return allowedIf(facts.location);
    case PermissionKind::screenRecording: return allowedIf(facts.screenGrab);
    case PermissionKind::microphone: return allowedIf(facts.microphone);
    case PermissionKind::speech: return allowedIf(facts.speechModel);
    // A kind added to the enum without a case above also ends here and reads "Not allowed",
    // whatever was probed.
    default: return kNotAllowed; // contacts, full disk access: nothing on Linux stands for them
    }
}

QString status(PermissionKind kind) { return statusFor(kind, PermissionProbe::shared().facts()); }

void openSettings(PermissionKind kind) {
    // The accessibility prompt of the original has no counterpart here: nothing is asked.
    Links::open(settingsLink(kind));
}

} // namespace PermissionKinds
