#pragma once

#include <QObject>

// The system's focus modes and which one is on. No focus configuration is read yet, so there are none.
class FocusModes : public QObject {
    Q_OBJECT
public:
    static FocusModes& shared();

    // Loads the modes once and follows changes of their configuration.
    void start();
};
