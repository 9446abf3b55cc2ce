#pragma once

#include <QObject>

// Daily counters of clicks, pointer travel and time per application, while "activity.enabled" is
// on. Nothing is counted yet, so nothing is saved.
class ActivityTracker : public QObject {
    Q_OBJECT
public:
    static ActivityTracker& shared();

    // Installs or removes the click monitor per the setting.
    void sync();
    // Adds pointer travel and foreground time to today's counters.
    void tick();
    // Writes the counters file.
    void save();
};
