#pragma once

#include <QObject>

// Generated background sounds (rain, brown noise...) that play for a chosen time. Nothing plays yet.
class FocusSounds : public QObject {
    Q_OBJECT
public:
    static FocusSounds& shared();

    // Stops the sound once its stop time has passed.
    void tick();
};
