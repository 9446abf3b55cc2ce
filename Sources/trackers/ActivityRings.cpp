/*
 * Draws activity progress as three nested rings. Live rings store no figures: a change in the
 * tracker or in FocusSessions only asks for a repaint, and paintEvent() then reads the current
 * values through progress(). Rings built from a fixed progress have no tracker and listen to
 * nothing. islandPill() describes the same widget, at a smaller size, for the closed pill.
 */
#include "trackers/ActivityRings.h"

#include "core/IslandActivities.h"
#include "platform/files/Defaults.h"
#include "trackers/ActivityTracker.h"
#include "ui/Look.h"
#include "ui/Ring.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kPillRings = 20;

} // namespace

FocusSessions& FocusSessions::shared() {
    // The instance is never deleted, so it still exists for widgets destroyed late at exit.
    static FocusSessions* instance = new FocusSessions;
    return *instance;
}

void FocusSessions::setCount(std::function<int()> count) {
    m_count = std::move(count);
    emit changed();
}

ActivityRings::ActivityRings(double size, QWidget* parent) : ActivityRings(ActivityTracker::shared(), size, parent) {}

ActivityRings::ActivityRings(ActivityTracker& tracker, double size, QWidget* parent)
    : QWidget(parent), m_tracker(&tracker), m_size(size) {
    const int side = int(std::lround(size));
    setFixedSize(side, side);
    connect(&tracker, &ActivityTracker::changed, this, qOverload<>(&QWidget::update));
    connect(&FocusSessions::shared(), &FocusSessions::changed, this, qOverload<>(&QWidget::update));
}

ActivityRings::ActivityRings(const Progress& fixed, double size, QWidget* parent)
    : QWidget(parent), m_fixed(fixed), m_size(size) {
    const int side = int(std::lround(size));
    setFixedSize(side, side);
}

ActivityRings::Progress ActivityRings::progress(const ActivityDay& day, int sessions) {
    return {day.mm / 100'000, double(day.keys) / 5'000, sessions * 0.25};
}

// A null m_tracker is what marks fixed rings.
ActivityRings::Progress ActivityRings::progress() const {
    if (!m_tracker) return m_fixed;
    return progress(m_tracker->today(), FocusSessions::shared().count());
}

double ActivityRings::lineWidth(double size) { return size * 0.11; }

QList<QRectF> ActivityRings::frames(double size) {
    const double w = lineWidth(size);
    QList<QRectF> out;
    for (double side : {size, size - 2.6 * w, size - 5.2 * w})
        out << QRectF((size - side) / 2, (size - side) / 2, side, side);
    return out;
}

void ActivityRings::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Progress now = progress();
    const QList<QRectF> f = frames(m_size);
    const double w = lineWidth(m_size);
    Ring::paint(p, f[0], now.move, Look::named(NamedColor::Red), w);
    Ring::paint(p, f[1], now.type, Look::named(NamedColor::Green), w);
    Ring::paint(p, f[2], now.focus, Look::named(NamedColor::Cyan), w);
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
    // These are the same keys that active() reads; a setting added there has to be added here too,
    // or the pill would not notice its change.
    pill.faceWatch = watchKeys({"activity.enabled", "activity.ringsInNotch"});
    pill.trailingView = PillView{[](QWidget* parent) { return new ActivityRings(kPillRings, parent); }, {}, 0, {}};
    pill.width = 60;
    return pill;
}
