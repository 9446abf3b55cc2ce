#pragma once

#include <QObject>

// Wi-Fi details, addresses and the daily traffic totals under "net.days". No network service is
// read yet, so nothing is published and no totals are added.
class Net : public QObject {
    Q_OBJECT
public:
    static Net& shared();

    // Reads the Wi-Fi and address details.
    void poll();
    // Adds the traffic since the last sample to today's totals while "network.history" is on.
    void sample();
};
