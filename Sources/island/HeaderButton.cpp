/*
 * Tells a click from a long press and keeps the hover label in step with its setting. A left press
 * arms delayed work, which a release or a move beyond the slop cancels. If the work fires first,
 * recognizeLongPress runs the callback and sets m_longPressed, by which the release handler knows
 * to swallow the click.
 */
#include "island/HeaderButton.h"

#include "core/Haptic.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "ui/HoverCard.h"
#include "ui/HoverLabel.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const QString kLabelsKey = QStringLiteral("header.hoverLabels");
}

HeaderButton::HeaderButton(const QString& icon, bool on, const QColor& tint, const QString& help,
                           std::function<void()> longPress, bool labeled, std::function<void()> action, QWidget* parent)
    : StyledButton(parent), m_face{icon, on, tint}, m_help(help), m_longPress(std::move(longPress)),
      m_action(std::move(action)), m_rule(labeled ? Label::Labeled : Label::Never) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(help);
    // Reads m_help when the label is built, so text set later through setHelp is used.
    m_label = new HoverCard(this, kLabelDelay, [this](QWidget* parent) { return new HoverLabel(m_help, parent); });
    syncLabel();
    watchSettings(this, {kLabelsKey}, [this] { syncLabel(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_taps) Haptic::tap();
        if (m_action) m_action();
    });
}

// With "Some Buttons", Labeled gives true and AllButtonsOnly false; with "All Buttons" both give
// true.
bool HeaderButton::labelShown(Label rule, const QString& mode) {
    switch (rule) {
    case Label::Labeled: return mode != QLatin1String("None");
    case Label::AllButtonsOnly: return mode == QLatin1String("All Buttons");
    case Label::Never: return false;
    }
    return false;
}

void HeaderButton::setFace(const HeaderIcon& face) {
    // Header sets the face on each render, so an unchanged one must not cause a repaint.
    if (m_face.icon == face.icon && m_face.on == face.on && m_face.tint == face.tint) return;
    m_face = face;
    update();
}

void HeaderButton::setHelp(const QString& help) {
    m_help = help;
    setAccessibleName(help);
}

void HeaderButton::setLabelRule(Label rule) {
    m_rule = rule;
    syncLabel();
}

void HeaderButton::syncLabel() {
    m_label->setEnabled(labelShown(m_rule, Defaults::shared().string(kLabelsKey).value_or("Some Buttons")));
}

void HeaderButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(isDown() ? 0.7 : 1);
    m_face.paint(p, QRectF(rect()));
}

bool HeaderButton::hitButton(const QPoint& pos) const {
    // Clicks in the corners miss: at 30 × 28 the radius is 14, and the point (1, 1) lies outside
    // the curve.
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    return capsule.contains(pos);
}

void HeaderButton::mousePressEvent(QMouseEvent* event) {
    // Drops a mark left by a long press whose release did not arrive here.
    m_longPressed = false;
    if (m_longPress && event->button() == Qt::LeftButton) {
        m_pressAt = event->position().toPoint();
        cancelLongPress();
        m_pressWork = Clock::current().after(kLongPressSeconds, this, [this] { recognizeLongPress(); });
    }
    StyledButton::mousePressEvent(event);
}

void HeaderButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressWork && QLineF(event->position(), QPointF(m_pressAt)).length() > kLongPressSlop) cancelLongPress();
    StyledButton::mouseMoveEvent(event);
}

void HeaderButton::mouseReleaseEvent(QMouseEvent* event) {
    cancelLongPress();
    if (m_longPressed && event->button() == Qt::LeftButton) {
        // The long press was the gesture: the release is not also a click.
        m_longPressed = false;
        // The base handler, which normally lifts the button, is skipped on this path.
        setDown(false);
        event->accept();
        return;
    }
    StyledButton::mouseReleaseEvent(event);
}

void HeaderButton::recognizeLongPress() {
    m_pressWork.reset();
    // Qt lifts the button when the pointer is dragged off it, and the hold then no longer counts.
    if (!isDown() || !m_longPress) return;
    // Set before the callback, which may open a menu with its own event loop and see the release
    // there.
    m_longPressed = true;
    Haptic::tap();
    m_longPress();
    // A menu opened by the long press took the release with it.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        m_longPressed = false;
        setDown(false);
    }
}

void HeaderButton::cancelLongPress() {
    if (m_pressWork) m_pressWork->cancel();
    m_pressWork.reset();
}
