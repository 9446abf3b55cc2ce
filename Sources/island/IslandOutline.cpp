/*
 * Packs the outline into two rectangles so that two springs can animate it, and unpacks them again
 * in value(). Either spring moving emits changed(), and the outline is settled only when both are.
 */
#include "island/IslandOutline.h"

namespace {
QRectF sizeRect(const IslandOutline::State& s) { return {0, 0, s.size.width(), s.size.height()}; }
// The fourth value is unused and stays 0; value() reads back only x, y and width.
QRectF lookRect(const IslandOutline::State& s) { return {s.shape.top, s.shape.bottom, s.shadowOpacity, 0}; }
} // namespace

IslandOutline::IslandOutline(QObject* parent) : QObject(parent) {
    connect(&m_size, &SpringGeometry::changed, this, &IslandOutline::changed);
    connect(&m_look, &SpringGeometry::changed, this, &IslandOutline::changed);
}

IslandOutline::State IslandOutline::value() const {
    const QRectF size = m_size.value(), look = m_look.value();
    return {size.size(), NotchShape{look.x(), look.y()}, look.width()};
}

bool IslandOutline::settled() const { return m_size.settled() && m_look.settled(); }

void IslandOutline::setTarget(const State& target) {
    // The same target again (a model changed something else) leaves a running animation alone.
    if (target == m_target) return;
    m_target = target;
    m_size.setTarget(sizeRect(target));
    m_look.setTarget(lookRect(target));
}

void IslandOutline::jumpTo(const State& state) {
    // Not compared with the old target: a jump to the same target must still end a running
    // animation.
    m_target = state;
    m_size.jumpTo(sizeRect(state));
    m_look.jumpTo(lookRect(state));
}

void IslandOutline::step(double dtSeconds) {
    m_size.step(dtSeconds);
    m_look.step(dtSeconds);
}
