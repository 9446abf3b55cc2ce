#include "trackers/ActivityRings.h"

#include "core/IslandActivities.h"
#include "platform/Defaults.h"

#include <cmath>

ActivityRings::ActivityRings(double size, QWidget* parent) : QWidget(parent) {
    const int side = int(std::lround(size));
    setFixedSize(side, side);
}

IslandPill ActivityRings::islandPill() {
    IslandPill pill;
    pill.kind = Activity::Kind::Rings;
    // Read from the settings, which the pill's views watch themselves.
    pill.active = [] {
        const Defaults& d = Defaults::shared();
        return d.boolValue(QStringLiteral("activity.enabled")) && d.boolValue(QStringLiteral("activity.ringsInNotch"));
    };
    pill.width = 60;
    return pill;
}
