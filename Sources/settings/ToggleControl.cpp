/*
 * Draws a switch and ties it to one stored boolean. A click stores the opposite value and reads it
 * back, the watcher does the same reading for changes made elsewhere, and painting asks the store
 * rather than the button's checked flag.
 */
#include "settings/ToggleControl.h"

#include "platform/files/SettingsWatch.h"
#include "ui/Look.h"

#include <QPainter>

ToggleControl::ToggleControl(const QString& key, bool fallback, QWidget* parent, Defaults& store)
    : StyledButton(parent), m_key(key), m_fallback(fallback), m_store(store) {
    setCheckable(true);
    setChecked(isOn());
    setFixedSize(kWidth, kHeight);
    // What the button shows is always the store's value.
    watchSettings(
        this, {m_key},
        [this] {
            setChecked(isOn());
            update();
        },
        m_store);
}

bool ToggleControl::isOn() const { return m_store.contains(m_key) ? m_store.boolValue(m_key) : m_fallback; }

// Takes the place of Qt's own toggling on a click, so the checked flag is derived from the store
// after the write.
void ToggleControl::nextCheckState() {
    m_store.set(m_key, !isOn());
    setChecked(isOn());
}

void ToggleControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawSwitch(p, QRectF(rect()), isOn(), isDown(), isEnabled());
}

void ToggleControl::drawSwitch(QPainter& p, const QRectF& bounds, bool on, bool down, bool enabled) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QColor fill = on ? Look::accent() : Look::white(0.16);
    if (down) fill = fill.darker(115);
    if (!enabled) fill = Look::withOpacity(fill, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, radius, radius);
    // At 34 by 20 the track is 33 by 19 and the knob 15 wide, its left edge at 2.5 when off and
    // 16.5 when on.
    const double knob = track.height() - 4;
    const double x = on ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(Look::white(enabled ? 1 : 0.6));
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
