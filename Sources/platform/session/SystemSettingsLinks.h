#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Links into the system's settings ("x-apple.systempreferences:<pane>") mapped to the desktop's own
// settings panels, and the software centre's updates page. A pane that no installed settings program offers is
// unavailable; nothing else is opened in its place.
namespace SystemSettingsLinks {

inline constexpr char kScheme[] = "x-apple.systempreferences:";
// The updates page of the software centre (GNOME Software, KDE Discover), handled the same way.
inline constexpr char kSoftwareUpdates[] = "macappstore://showUpdatesPage";

struct Command {
    QString program;
    QStringList arguments;
    bool operator==(const Command&) const = default;
};

bool isSettingsLink(const QString& link);

// Finds a program on PATH; empty when absent. Replaceable so tests need no installed desktop.
using Finder = std::function<QString(const QString& program)>;

// The settings program and panel for a link: among the programs that offer the pane and are
// installed, the one of the running desktop ($XDG_CURRENT_DESKTOP) first. None when the link is
// not a settings link or no installed program has the pane.
std::optional<Command> commandFor(const QString& link, const QString& currentDesktop, const Finder& finder);
std::optional<Command> commandFor(const QString& link);

// Launches the panel, detached. False when unavailable or the launch failed.
bool open(const QString& link);

} // namespace SystemSettingsLinks
