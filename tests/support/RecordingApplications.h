#pragma once

#include "core/Applications.h"

#include <QHash>
#include <QStringList>

// Applications a test makes up: icons it hands out and the applications asked to come forward.
// Installed while it lives.
class RecordingApplications : public Applications {
public:
    RecordingApplications() { Applications::install(this); }
    ~RecordingApplications() override { Applications::install(nullptr); }

    QImage runningIcon(const QString& name) override { return running.value(name); }
    QIcon icon(const QString& bundleID) override { return icons.value(bundleID); }
    void activateNamed(const QString& name) override { activated << name; }
    void open(const QString& bundleID) override { opened << bundleID; }

    QHash<QString, QImage> running; // by display name
    QHash<QString, QIcon> icons;    // by bundle identifier
    QStringList activated;
    QStringList opened;
};
