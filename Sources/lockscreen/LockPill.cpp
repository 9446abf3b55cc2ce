#include "lockscreen/LockPill.h"

#include "platform/base/DayFormat.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPainter>

LockPill::LockPill(LockFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)), m_time(new TextLine({}, 11, QFont::DemiBold, Qt::white)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->addWidget(new SymbolView(QStringLiteral("lock.fill"), 12, Qt::white, QSize(14, 14)), 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_time->setFont(Look::font(11, QFont::DemiBold));
    row->addWidget(m_time, 0, Qt::AlignVCenter);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

QPainterPath LockPill::outline() const {
    if (m_feed.outline) return m_feed.outline(QRectF(rect()), kTopRadius, kBottomRadius);
    QPainterPath path;
    path.addRect(QRectF(rect()));
    return path;
}

QString LockPill::timeText() const { return m_bars ? QString() : m_time->text(); }

void LockPill::render() {
    const bool playing = m_feed.read && m_feed.read().music.playing;
    if (playing && !m_bars && m_feed.bars) {
        m_bars = m_feed.bars(this);
        static_cast<QHBoxLayout*>(layout())->insertWidget(2, m_bars, 0, Qt::AlignVCenter);
        m_bars->show();
    } else if (!playing && m_bars) {
        delete m_bars;
        m_bars = nullptr;
    }
    m_time->setVisible(!m_bars);
    m_time->setText(DayFormat::shortTime(Clock::current().now().toLocalTime()));
}

void LockPill::tick() {
    m_tick = Clock::current().after(30, this, [this] {
        render();
        tick();
    });
}

void LockPill::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    render();
    if (!m_tick || m_tick->cancelled() || m_tick->done()) tick();
}

void LockPill::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_tick) m_tick->cancel();
    m_tick.reset();
}

void LockPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(outline(), Qt::black);
}
