#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Sending files to a paired phone or computer through KDE Connect's command-line client. Each file
// is its own argument of its own run, never through a shell. Listing and sending block: run them
// on a worker.
namespace KdeConnect {

struct Device {
    QString id;
    QString name;
};

struct Reachable {
    bool installed = false; // kdeconnect-cli was found
    bool answered = false;  // it listed (exit status 0); false when the daemon could not be asked
    QList<Device> devices;  // paired and reachable, in its order
};

// The lines of `--list-available --id-name-only`: "<id> <name>"; lines with an id that is no
// plain device id are left out.
QList<Device> parseDevices(const QString& listing);
Reachable reachable();
bool installed();

struct Sent {
    QStringList sent;    // the files handed to KDE Connect
    QStringList missing; // files that were no longer there (or are not regular files or folders)
    QStringList failed;  // files kdeconnect-cli refused
};
Sent send(const QStringList& paths, const Device& device);

} // namespace KdeConnect
