#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Applications are named by bundle identifier throughout the program; Linux names them by
// desktop-entry id, Flatpak id, process binary or WM_CLASS. One alias table joins the two.
namespace AppIdentity {

struct Entry {
    QString bundleID;
    QStringList desktopIDs; // desktop entries, without ".desktop", in order of preference
    QStringList otherNames; // binaries and WM_CLASS values beyond those; names match without case
};

// The alias table. Bundle identifiers without an entry (Music, for one) have no Linux counterpart.
const QList<Entry>& table();

// The bundle identifier for a name Linux gives (case ignored; ".desktop" may be attached).
std::optional<QString> bundleID(const QString& linuxName);
// Every Linux name of a bundle identifier, desktop-entry ids first; empty without a counterpart.
QStringList linuxNames(const QString& bundleID);

// The first installed desktop entry of the application in the XDG data folders, skipping hidden
// ones. Reads files: keep it off the main thread.
std::optional<QString> desktopEntry(const QString& bundleID);
// The icon of the application's desktop entry: a theme icon name or a file path. Reads files:
// keep it off the main thread.
std::optional<QString> iconName(const QString& bundleID);
// The program and arguments a desktop entry starts, unquoted, with its field codes removed.
std::optional<QStringList> execCommand(const QString& desktopFile);
// Splits an Exec value into arguments by the desktop-entry quoting rules (no shell involved).
std::optional<QStringList> splitExec(const QString& exec);
// Starts the application from its desktop entry, without a shell. False when none is installed
// or it could not start. Reads files: keep it off the main thread.
bool launch(const QString& bundleID);

} // namespace AppIdentity
