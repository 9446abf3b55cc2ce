#pragma once

#include <QObject>

// The battery status item with its menu, shown while "battery.menuBar" is on. Not built yet.
class BatteryMenu : public QObject {
    Q_OBJECT
public:
    static BatteryMenu& shared();

    void sync();
};
