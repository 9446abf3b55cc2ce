#pragma once

#include <QObject>

// Temperatures, fans, processor load, memory, network rates, volumes, graphics and disk use.
// Nothing is sampled yet, so no statistics are published.
class SystemStats : public QObject {
    Q_OBJECT
public:
    static SystemStats& shared();

    // Takes one sample.
    void poll();
};
