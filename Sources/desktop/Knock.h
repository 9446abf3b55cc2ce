#pragma once

#include <QObject>

// Knock gestures: taps on the case or a double Control press run an action. No sensor or key
// monitor is connected yet.
class Knock : public QObject {
    Q_OBJECT
public:
    static Knock& shared();

    // Starts or stops the sensor and the Control-key monitor per the knock settings.
    void sync();
};
