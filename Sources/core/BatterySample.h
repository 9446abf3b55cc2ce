#pragma once

#include <QDateTime>

// One stored charge level of the battery history: the battery model keeps them, the settings
// window's chart draws them.
struct BatterySample {
    QDateTime date;
    int percent = 0;
    bool operator==(const BatterySample&) const = default;
};
