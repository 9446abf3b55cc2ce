#include "trackers/ActivityRings.h"

#include "core/IslandActivities.h"
#include "platform/Defaults.h"
#include "ui/Look.h"

#include <cmath>

namespace {

constexpr double kPillRings = 20;

} // namespace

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
    pill.face = [] {
        PillFace c;
        c.setSymbol(QStringLiteral("figure.walk"), Look::named(NamedColor::Green));
        c.trailing = PillFace::Trailing::View;
        return c;
    };
    pill.faceWatch = watchKeys({"activity.enabled", "activity.ringsInNotch"});
    pill.trailingView = PillView{[](QWidget* parent) { return new ActivityRings(kPillRings, parent); }, {}};
    pill.width = 60;
    return pill;
}
