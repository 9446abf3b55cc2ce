/*
 * Shows the countdown as a time over a bar and redraws both when its running state, remaining time
 * or total changes; the constructor draws once itself, as no signal has come by then.
 */
#include "timer/TimerCard.h"

#include "core/ClockText.h"
#include "timer/Countdown.h"
#include "ui/Bar.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QVBoxLayout>

TimerCard::TimerCard(Countdown& t, std::function<void()> headerAction, QWidget* parent)
    : Card(QStringLiteral("Timer"), QStringLiteral("timer"), std::move(headerAction), Content::Fill, parent), m_t(t),
      m_time(new TextLine({}, 26, QFont::DemiBold, Look::primaryText(), this)),
      m_bar(new Bar(0, Look::named(NamedColor::Orange), 5, this)) {
    m_time->setTabular(true);
    content()->addStretch(1);
    content()->addWidget(m_time);
    content()->addWidget(m_bar);
    connect(&m_t, &Countdown::runningChanged, this, &TimerCard::refresh);
    connect(&m_t, &Countdown::remainingChanged, this, &TimerCard::refresh);
    connect(&m_t, &Countdown::totalChanged, this, &TimerCard::refresh);
    refresh();
}

QString TimerCard::text(const Countdown& t) {
    // Only a full countdown that stands still shows the dash: 300 of 300 seconds gives "—", while
    // 299 of 300 gives the clock text.
    if (t.running() || t.remaining() != t.total()) return clockText(t.remaining());
    return QStringLiteral("—");
}

QString TimerCard::timeText() const { return m_time->text(); }

void TimerCard::refresh() {
    m_time->setText(text(m_t));
    m_bar->setValue(m_t.running() || m_t.remaining() != m_t.total() ? m_t.progress() : 0);
}
