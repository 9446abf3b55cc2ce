#pragma once

#include "core/Applications.h"
#include "platform/apps/RunningApps.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The running applications as the features see them: the now-playing owner lookup, the call bar's
// "Show", the player link and its icon, and the mixer's list of running applications.
class Workspace : public Applications {
public:
    using Lister = std::function<QList<RunningApps::App>()>;
    using Activator = std::function<bool(const RunningApps::App&)>;

    // Hands the system's running applications to those features; once, from the launch sequence.
    static void install();

    // Reads the listings from `list` (any thread) and activates with `activate` (off the main thread).
    explicit Workspace(Lister list = &RunningApps::list, Activator activate = &RunningApps::activate);

    // Answers from a listing made off the main thread, and asks for a new one when that is more
    // than a second old; a listing that changes an answer repaints the windows.
    QImage runningIcon(const QString& name) override;
    // The icon the call detection learned from the application's desktop entry.
    QIcon icon(const QString& bundleID) override;
    // The lookup runs off the main thread.
    void activateNamed(const QString& name) override;
    // The work runs off the main thread; an application that does not run is started from its
    // desktop entry.
    void open(const QString& bundleID) override;

private:
    struct IconBoard;
    void refreshIcons();
    void activateFirst(std::function<bool(const RunningApps::App&)> matches, std::function<void()> otherwise);

    Lister m_list;
    Activator m_activate;
    std::shared_ptr<IconBoard> m_board;
};
