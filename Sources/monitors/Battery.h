#pragma once

#include <QObject>
#include <functional>

// The internal battery and the power source. Nothing reads the power supply yet, so the model
// publishes nothing and never reports a change.
class Battery : public QObject {
    Q_OBJECT
public:
    // Charge level and whether external power is connected.
    struct Reading {
        int percent = 0;
        bool plugged = false;
        bool operator==(const Reading&) const = default;
    };

    static Battery& shared();

    // Called by the poll with the previous and the new reading.
    std::function<void(Reading previous, Reading current)> onChange;

    // Sounds and island messages for plugging, unplugging, low and full charge.
    void announce(Reading previous, Reading current);
    // Reads the power source and updates the published state.
    void poll();
    // Appends the current level to the history kept under "battery.history".
    void recordSample();
};
