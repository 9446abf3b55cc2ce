#pragma once

#include "core/NamedColor.h"
#include "core/PermissionKind.h"

#include <QString>
#include <optional>

class QObject;

// What the live row of a permission shows: the kind's symbol, title and colour, its status as the
// subtitle, and a button that opens the kind's settings panel. The settings window draws it for
// the dynamic ids "perm." + raw name and "calendarAccess".
struct PermissionRowContent {
    PermissionKind kind = PermissionKind::accessibility;
    QString icon;
    NamedColor color = NamedColor::Blue;
    QString title;
    QString status;

    static inline const QString kButtonTitle = QStringLiteral("Open Settings");

    // The kind a dynamic row id stands for: "perm." followed by an exact raw name, or
    // "calendarAccess" for the calendar; none for anything else.
    static std::optional<PermissionKind> kindForRow(const QString& dynamicID);
    // The row as it reads now; the status comes from the probe's cache and never blocks.
    static PermissionRowContent of(PermissionKind kind);
    static std::optional<PermissionRowContent> forRow(const QString& dynamicID);
    static NamedColor colorOf(PermissionKind kind);

    // The row's button.
    void open() const { PermissionKinds::openSettings(kind); }

    // Emits changed() when probed statuses change, so a row on screen can read itself again.
    static QObject* statusSource();
};
