/*
 * Lists the permissions page by group, from the required one to optional features and automation,
 * and ends with buttons for diagnostics and setup. Two helpers turn raw permission names into rows
 * that hold just a key, so the page decides grouping and order while the drawing is done
 * elsewhere.
 */
#include "settings/SettingsPanes.h"

namespace {
// One live row a permission kind; the settings window draws it from the kind's raw name.
Row permissionRow(const QString& rawName) {
    // Icon, texts and id stay empty because the key carries everything: "camera" gives
    // "perm.camera". A misspelt name still compiles, so it must match the kind's raw name exactly.
    return makeRow("", NamedColor::Clear, "", "", "", RowKind::dynamic("perm." + rawName));
}

// Keeps the order of the names and doesn't drop duplicates; an empty list gives an empty section.
QList<Row> permissionRows(const QStringList& rawNames) {
    QList<Row> rows;
    for (const QString& name : rawNames) rows.append(permissionRow(name));
    return rows;
}
} // namespace

QList<Section> SettingsPanes::permissionsSections() {
    using C = NamedColor;
    using K = RowKind;
    // Single rows are wrapped in braces to form a list, which is why Required can call the one-row
    // helper directly.
    return {
        makeSection("Required", {permissionRow("accessibility")}),
        makeSection("Features",
                    permissionRows({"camera", "bluetooth", "calendar", "reminders", "location", "contacts"})),
        makeSection("Advanced Features", permissionRows({"fullDisk", "inputMonitoring", "screenRecording"})),
        makeSection("Automation", permissionRows({"music", "spotify", "messages", "notes", "systemEvents"})),
        makeSection("Voice & Music", {permissionRow("microphone"), permissionRow("speech")}),
        makeSection("Diagnostics",
                    {
                        makeRow("stethoscope", C::Gray, "Copy Permission Diagnostics",
                                "System info and permission states, for a bug report", "", K::button("Copy")),
                    }),
        makeSection("Setup",
                    {
                        makeRow("sparkles", C::Teal, "AI Usage Setup", "Walk through what the local tracker reads", "",
                                K::button("Run")),
                        makeRow("list.clipboard", C::Orange, "Permission Guide",
                                "Walk through setup one step at a time", "", K::button("Run")),
                    }),
    };
}
