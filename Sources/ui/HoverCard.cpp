/*
 * Decides from pointer events when a card should show, and builds, fades and places it. The event
 * filter sets the two hover flags, update() turns them into one delayed change, and setShown()
 * commits it and has syncCard() bring the widget into line. Drawing depends on the shown state,
 * the enabled flag and the anchor together, while the hover state ignores the enabled flag. A card
 * that is fading out is still m_card, so a new show can take it back.
 */
#include "ui/HoverCard.h"

#include "core/Motion.h"
#include "ui/Look.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// The card's dark rounded frame around its content.
class CardFrame : public QWidget {
public:
    explicit CardFrame(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_Hover);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 7, 10, 7);
        layout->setSizeConstraint(QLayout::SetFixedSize); // the content's ideal size, never squeezed
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so that the one-pixel outline falls on whole pixels and stays
        // inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(r, kRadius, kRadius);
        p.fillPath(shape, QColor::fromRgbF(0.14f, 0.14f, 0.14f));
        p.setPen(QPen(Look::white(0.08), 1));
        p.drawPath(shape);
    }

private:
    static constexpr double kRadius = 11;
};

// One table for all hover cards, created on first use, so registering works even during static
// initialisation.
QHash<QString, HoverCard::Content>& registry() {
    static QHash<QString, HoverCard::Content> contents;
    return contents;
}

} // namespace

HoverCard::HoverCard(QWidget* anchor, double delay, Content content, bool enabled)
    : QObject(anchor), m_anchor(anchor), m_delay(delay), m_content(std::move(content)), m_enabled(enabled) {
    anchor->setAttribute(Qt::WA_Hover);
    anchor->installEventFilter(this);
}

// The card lives in the anchor's window, not in the anchor: it goes with the anchor all the same.
HoverCard::~HoverCard() { delete m_card.data(); }

// Registering an id again replaces its earlier content.
void HoverCard::registerContent(const QString& id, Content content) { registry().insert(id, std::move(content)); }

HoverCard::Content HoverCard::content(const QString& id) {
    // Looked up when the card shows, so a content registered later still appears.
    return [id](QWidget* parent) -> QWidget* {
        const Content c = registry().value(id);
        // An unknown id gives an empty function, and calling that would throw.
        return c ? c(parent) : nullptr;
    };
}

// Leaves m_shown alone and emits nothing: enabling during a hover draws the card at once, without
// a new delay.
void HoverCard::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    syncCard();
}

void HoverCard::setOverAnchor(bool over) {
    m_overAnchor = over;
    update();
}

void HoverCard::setOverCard(bool over) {
    m_overCard = over;
    update();
}

void HoverCard::dismiss() {
    if (m_work) m_work->cancel();
    m_work.reset();
    // Set only while the pointer is over something; otherwise no leave would be needed and the
    // next hover may show the card as usual.
    m_dismissed = m_overAnchor || m_overCard;
    setShown(false);
}

// Replaces any scheduled change with one that fits the current flags. When the pointer leaves the
// anchor and reaches the card 0.1 s later, the first call schedules a hide for 0.15 s and the
// second cancels it; the wanted state then equals m_shown, so nothing is scheduled.
void HoverCard::update() {
    if (m_work) m_work->cancel();
    m_work.reset();
    if (!m_overAnchor && !m_overCard) m_dismissed = false;
    const bool want = (m_overAnchor || m_overCard) && !m_dismissed;
    if (want == m_shown) return;
    m_work = Clock::current().after(want ? m_delay : kHideDelay, this, [this, want] { setShown(want); });
}

void HoverCard::setShown(bool shown) {
    if (m_shown == shown) return;
    m_shown = shown;
    syncCard();
    // Comes after syncCard(), so listeners find card() already up to date.
    emit shownChanged(shown);
}

bool HoverCard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool enter = type == QEvent::Enter;
    const bool leave = type == QEvent::Leave;
    if (watched == m_anchor) {
        // Enter and Leave exclude each other, so `enter` alone carries the new state.
        if (enter || leave) setOverAnchor(enter);
        // A hidden anchor can no longer be under the pointer.
        if (type == QEvent::Hide && m_overAnchor) setOverAnchor(false);
        if ((type == QEvent::Move || type == QEvent::Resize) && m_card) placeCard();
    } else if (watched == m_card && (enter || leave)) {
        setOverCard(enter);
    }
    return QObject::eventFilter(watched, event);
}

// May be called at any time: it compares the wanted state with the existing card. m_shown can be
// true without a card, when the card is disabled or its content gives nullptr.
void HoverCard::syncCard() {
    const bool draw = m_shown && m_enabled && m_anchor;
    if (!draw) {
        dropCard();
        return;
    }
    // m_fade holds only the fade-out, so a card without one is already showing or fading in.
    if (m_card && !m_fade) return;
    if (m_fade) m_fade->stop(); // fading out: come back from where it is
    if (!m_card) {
        // A child of the window rather than the anchor, whose bounds would clip it.
        auto* frame = new CardFrame(m_anchor->window());
        QWidget* inside = m_content ? m_content(frame) : nullptr;
        if (!inside) {
            delete frame;
            return;
        }
        frame->layout()->addWidget(inside);
        frame->installEventFilter(this);
        // Both fades cast the frame's graphics effect to this type without a check, so no other
        // effect may be set on it.
        frame->setGraphicsEffect(new QGraphicsOpacityEffect(frame));
        m_card = frame;
    }
    placeCard();
    m_card->show();
    m_card->raise();
    auto* effect = static_cast<QGraphicsOpacityEffect*>(m_card->graphicsEffect());
    if (Motion::settleAtOnce()) {
        effect->setOpacity(1);
        return;
    }
    auto* fade = new QVariantAnimation(m_card);
    fade->setStartValue(effect->opacity() < 1 ? effect->opacity() : 0.0);
    fade->setEndValue(1.0);
    fade->setDuration(int(kFadeSeconds * 1000));
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Fades the card out and deletes it at the end; m_card stays set until then, so that syncCard()
// can reverse the fade.
void HoverCard::dropCard() {
    if (!m_card) return;
    if (m_fade && m_fade->endValue().toDouble() == 0) return; // already on its way out
    if (m_fade) m_fade->stop();
    QWidget* card = m_card;
    auto* effect = static_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    // A card that is not visible has nothing to fade and goes at once.
    if (Motion::settleAtOnce() || !card->isVisible()) {
        m_card = nullptr;
        card->deleteLater();
        card->hide();
        return;
    }
    auto* fade = new QVariantAnimation(card);
    fade->setStartValue(effect->opacity());
    fade->setEndValue(0.0);
    fade->setDuration(int(kFadeSeconds * 1000));
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
    // Stopping a fade before its end does not emit finished, so a card taken back by syncCard() is
    // not deleted here.
    connect(fade, &QVariantAnimation::finished, this, [this, card] {
        if (m_card == card) m_card = nullptr;
        card->hide();
        card->deleteLater();
    });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Lines up the right edges. For an anchor 30 wide at (200, 10) in the window, the top-right corner
// is (230, 10), and a card 120 wide goes to (110, 46).
void HoverCard::placeCard() {
    if (!m_card || !m_anchor) return;
    // Must come first, as the position depends on the final width.
    m_card->adjustSize();
    QWidget* host = m_card->parentWidget();
    const QPoint topRight = m_anchor->mapTo(host, QPoint(m_anchor->width(), 0));
    m_card->move(topRight.x() - m_card->width(), topRight.y() + kDrop);
}
