#include "lockscreen/LockSaverView.h"

#include "lockscreen/LockCards.h"
#include "lockscreen/LockPill.h"
#include "lockscreen/LockScreen.h"
#include "platform/files/Defaults.h"

#include <QPainter>

LockSaverView::LockSaverView(LockFeed base, Rings rings, QWidget* parent) : QWidget(parent) {
    m_feed.bars = std::move(base.bars);
    m_feed.outline = std::move(base.outline);
    m_feed.read = [this] { return m_snapshot ? m_snapshot->reading : LockFeed::Reading{}; };
    m_feed.subscribe = [this](QObject* context, std::function<void()> changed) {
        connect(this, &LockSaverView::readingChanged, context, std::move(changed));
    };
    m_feed.rings = [this, rings](double side, QWidget* parent) -> QWidget* {
        const std::array<double, 3> progress = m_snapshot ? m_snapshot->rings : std::array<double, 3>{};
        return rings ? rings(progress, side, parent) : new QWidget(parent);
    };
    setAutoFillBackground(false);
}

void LockSaverView::apply(const LockFeedWire::Snapshot& snapshot) {
    Defaults& d = Defaults::shared();
    if (d.overlayActive())
        for (auto it = snapshot.settings.cbegin(); it != snapshot.settings.cend(); ++it) d.set(it.key(), it.value());
    m_snapshot = snapshot;
    place();
    emit readingChanged();
}

void LockSaverView::setPlace(const QRect& onRoot) {
    m_onRoot = onRoot;
    place();
}

void LockSaverView::clear() {
    m_snapshot.reset();
    place();
}

void LockSaverView::place() {
    LockScreen::Placement where;
    const bool here = !m_snapshot || !m_snapshot->screen.isValid() || !m_onRoot.isValid() ||
                      m_onRoot.contains(m_snapshot->screen.center());
    if (m_snapshot && here) where = LockScreen::placement(QRectF(rect()), m_snapshot->notch);
    if (where.pill && !m_pill) {
        m_pill = new LockPill(m_feed, this);
        m_pill->setObjectName(QStringLiteral("LockPill"));
    } else if (!where.pill && m_pill) {
        delete m_pill;
        m_pill = nullptr;
    }
    if (where.band && !m_cards) {
        m_cards = new LockCards(m_feed, this);
        m_cards->setObjectName(QStringLiteral("LockCards"));
    } else if (!where.band && m_cards) {
        delete m_cards;
        m_cards = nullptr;
    }
    if (m_pill) {
        m_pill->setGeometry(*where.pill);
        m_pill->show();
    }
    if (m_cards) {
        m_cards->setGeometry(*where.band);
        m_cards->show();
    }
    update();
}

void LockSaverView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

void LockSaverView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}
