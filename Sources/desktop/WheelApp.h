#pragma once

#include "platform/apps/DesktopEntries.h"
#include "platform/apps/RunningApps.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One application on the launcher wheel: a pinned launcher entry or a running application.
struct WheelApp {
    QString id;   // the desktop-entry id, the running application's identifier, else the path
    QString name; // the entry's name, else the path's last part
    QString icon; // a theme icon name or a file path; may be empty
    std::optional<DesktopEntries::Entry> entry; // what a click launches when nothing runs
    std::optional<RunningApps::App> running;    // the running application it stands for

    static constexpr int kMax = 12;

    // The pinned paths (desktop entries or folders) first, then the running applications, the
    // first of each id only, at most kMax. `read` reads a desktop entry file; it reads files, so
    // the whole load belongs off the main thread. The running application of process `self` (ours)
    // is left out, and never lends a pinned entry its running dot.
    static QList<WheelApp> load(const QStringList& pinned, QList<RunningApps::App> running,
                                const std::function<std::optional<DesktopEntries::Entry>(const QString&)>& read,
                                qint64 self);
};
