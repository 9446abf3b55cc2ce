// Pointer tracking: every pointer movement on the screen reaches the model here, so the fixed work
// is one hit test; everything else happens only when the pointer crosses the island's edge.
#include "core/NotchModel.h"

#include "core/Haptic.h"
#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "platform/files/Defaults.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

bool NotchModel::contains(const QPointF& p) const {
    // A pointer pressed against the screen's top edge still counts.
    return hitRect().adjusted(0, -kTopSlack, 0, 0).contains(p);
}

QRectF NotchModel::hitRect() const {
    if (m_hidden) return {};
    const QSizeF s = size();
    const double height = s.height() + (m_isOpen ? 0 : kClosedBand);
    return QRectF(m_screen.center().x() - s.width() / 2, m_screen.top(), s.width(), height);
}

double NotchModel::collapseDelay() {
    const double d = Defaults::shared().doubleValue(QStringLiteral("collapseDelay"));
    // A broken stored value must not keep the panel open for ever or flood the timer.
    if (!std::isfinite(d)) return kMinCollapseDelay;
    return std::clamp(d, kMinCollapseDelay, kMaxHUDSeconds);
}

bool NotchModel::holds(const QPointF& p) const {
    if (contains(p)) return true;
    return m_hovering && (m_isOpen || m_peeking) && m_pointerArea.contains(p);
}

QRectF NotchModel::headerRow() const {
    if (!m_isOpen || m_hidden) return {};
    const bool beside = Defaults::shared().boolValue(QStringLiteral("header.besideNotch"));
    const double bottom = (beside ? 6 + 32 : m_notch.height() + kHeaderRowBottom) * panelScale();
    const QRectF hit = hitRect();
    return QRectF(hit.left(), hit.top() - kTopSlack, hit.width(), bottom + kTopSlack);
}

void NotchModel::holdWidth() {
    if (!m_isOpen || !m_hovering) return;
    const QPointF p = pointerLocation ? pointerLocation() : QPointF();
    if (!headerRow().contains(p)) return;
    if (!m_heldWidth) m_heldWidth = expandedSize().width();
}

void NotchModel::releaseWidth() {
    if (!m_heldWidth) return;
    Motion::animate([&] {
        m_heldWidth.reset();
        emit changed();
    });
}

void NotchModel::forgetPointerArea() {
    m_pointerArea = {};
    m_heldWidth.reset();
}

void NotchModel::mouseMoved(const QPointF& p) {
    const bool onIsland = contains(p);
    const bool inside = onIsland || holds(p);
    if (onIsland && (m_isOpen || m_peeking)) m_pointerArea = hitRect().adjusted(0, -kTopSlack, 0, 0);
    if (m_heldWidth && !(inside && headerRow().contains(p))) {
        releaseWidth();
        // The panel took its own width: the pointer was last seen on it as it was.
    }
    if (inside) m_lastMoveMs = Clock::current().msecsSinceEpoch();
    setHoveringPill(onIsland);
    if (inside == m_hovering) return;
    m_hovering = inside;
    if (m_pending) {
        m_pending->cancel();
        m_pending.reset();
    }
    if (inside)
        enterIsland();
    else
        leaveIsland();
}

void NotchModel::enterIsland() {
    m_activities.hovered();
    if (m_isOpen) return;
    const Defaults& d = Defaults::shared();
    if (d.boolValue(QStringLiteral("notificationsOnly"))) return;
    if (m_hud && m_hud->action) return; // a click on the pill runs it
    // Decided now: a change of activity during the hover delay does not change it.
    const bool peek = peekable(shownPill()) != nullptr;
    if (!peek && !d.boolValue(QStringLiteral("expandOnHover"))) return;
    QPointer<NotchModel> self(this);
    m_pending = Clock::current().after(kHoverDelay, this, [self, peek] {
        if (!self) return;
        if (Defaults::shared().boolValue(QStringLiteral("haptics.hover"))) Haptic::tap();
        if (peek)
            Motion::animate([&] { self->setPeeking(true); });
        else
            self->open(std::nullopt, false);
    });
}

void NotchModel::leaveIsland() {
    QPointer<NotchModel> self(this);
    if (m_peeking) {
        m_pending = Clock::current().after(collapseDelay(), this, [self] {
            if (self) Motion::animate([&] { self->setPeeking(false); });
        });
    } else if (Defaults::shared().boolValue(QStringLiteral("autoCollapse")) && !m_pinned && m_isOpen) {
        m_pending = Clock::current().after(collapseDelay(), this, [self] {
            if (self) self->closeUnlessBusy();
        });
    }
}
