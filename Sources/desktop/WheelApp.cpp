/*
 * Merges pinned paths and running applications into one list without repeated ids. A pin takes up
 * the running application that shares its id, so the second loop adds just those no pin stands
 * for. The list being built doubles as the record of ids already taken.
 */
#include "desktop/WheelApp.h"

#include <QFileInfo>

QList<WheelApp> WheelApp::load(const QStringList& pinned, QList<RunningApps::App> running,
                               const std::function<std::optional<DesktopEntries::Entry>(const QString&)>& read,
                               qint64 self) {
    // The wheel launches other programs: the process showing it is never one of them.
    running.removeIf([self](const RunningApps::App& r) { return r.pid == self; });
    QList<WheelApp> out;
    const auto has = [&out](const QString& id) {
        for (const WheelApp& a : out)
            if (a.id == id) return true;
        return false;
    };
    for (const QString& path : pinned) {
        if (out.size() >= kMax) return out;
        WheelApp app;
        if (path.endsWith(QLatin1String(".desktop"))) app.entry = read(path);
        // A path without a readable entry stays on the wheel, with the path itself as its id.
        app.id = app.entry ? app.entry->id : path;
        if (has(app.id)) continue;
        app.name = app.entry ? app.entry->name : QFileInfo(path).fileName();
        if (app.name.isEmpty()) app.name = path;
        if (app.entry) app.icon = app.entry->icon;
        for (const RunningApps::App& r : running)
            if (r.bundleID && app.entry && *r.bundleID == app.entry->id) {
                app.running = r;
                break;
            }
        out << app;
    }
    for (const RunningApps::App& r : running) {
        if (out.size() >= kMax) break;
        // The process number keeps programs without an identifier apart: process 812 becomes
        // "pid:812".
        const QString id = r.bundleID ? *r.bundleID : QStringLiteral("pid:%1").arg(r.pid);
        if (has(id)) continue;
        WheelApp app;
        app.id = id;
        app.name = r.name;
        app.icon = r.iconName;
        app.running = r;
        out << app;
    }
    return out;
}
