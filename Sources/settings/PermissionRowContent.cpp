/*
 * Turns a dynamic row id, or a kind, into the data of a permission row. forRow() finds the kind
 * through kindForRow() and lets of() fill the fields; an id without a kind ends as nullopt. The
 * status is a snapshot, so a holder has to listen to statusSource() and read it again.
 */
#include "settings/PermissionRowContent.h"

#include "platform/base/PermissionProbe.h"

std::optional<PermissionKind> PermissionRowContent::kindForRow(const QString& id) {
    if (id == QLatin1String("calendarAccess")) return PermissionKind::calendar;
    if (!id.startsWith(QLatin1String("perm."))) return std::nullopt;
    // Drops the five characters of the prefix, so "perm.camera" is looked up as "camera".
    return PermissionKinds::fromRaw(id.mid(5));
}

NamedColor PermissionRowContent::colorOf(PermissionKind kind) {
    using K = PermissionKind;
    using C = NamedColor;
    // There is no default label, so a compiler can warn when a new kind has no colour; the return
    // after the switch covers values that match no case.
    switch (kind) {
    case K::accessibility: return C::Blue;
    case K::camera: return C::Green;
    case K::bluetooth: return C::Blue;
    case K::calendar: return C::Red;
    case K::reminders: return C::Orange;
    case K::location: return C::Blue;
    case K::contacts: return C::Pink;
    case K::fullDisk: return C::Red;
    case K::inputMonitoring: return C::Pink;
    case K::screenRecording: return C::Red;
    case K::music:
    case K::spotify:
    case K::messages:
    case K::notes:
    case K::systemEvents: return C::Purple;
    case K::microphone: return C::Orange;
    case K::speech: return C::Red;
    }
    return C::Blue;
}

PermissionRowContent PermissionRowContent::of(PermissionKind kind) {
    // Aggregate initialisation: the values must stay in the order of the struct's fields.
    return {kind, PermissionKinds::icon(kind), colorOf(kind), PermissionKinds::title(kind),
            PermissionKinds::status(kind)};
}

std::optional<PermissionRowContent> PermissionRowContent::forRow(const QString& id) {
    const std::optional<PermissionKind> kind = kindForRow(id);
    if (!kind) return std::nullopt;
    return of(*kind);
}

QObject* PermissionRowContent::statusSource() { return &PermissionProbe::shared(); }
