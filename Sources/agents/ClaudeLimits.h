#pragma once

#include <QObject>
#include <QString>

// The coding agent's sign-in and usage limits, refreshed every few minutes. No usage service is
// connected yet.
class ClaudeLimits : public QObject {
    Q_OBJECT
public:
    static ClaudeLimits& shared();

    // One line on the sign-in and the limits, for the "--limits-check" mode.
    static QString diagnose();
    // Starts the periodic refresh.
    void watch();
};
