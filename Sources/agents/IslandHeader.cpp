/*
 * Builds a row of text lines and keeps two of them current: the count of other queued requests and
 * the elapsed time. The constructor, the timer's ticks, the hook's queue changes and each showing
 * all go through refresh(), which works both texts out anew from the queue and the request's
 * arrival time, so there is no running counter that could drift.
 */
#include "agents/IslandHeader.h"

#include "core/ClockText.h"
#include "core/NamedColor.h"
#include "platform/base/Clock.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QTimer>

IslandHeader::IslandHeader(const AgentHook::Request& request, AgentHook& hook, QWidget* parent)
    : QWidget(parent), m_request(request), m_hook(hook) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* mark = new TextLine(QString(), 12, QFont::Normal, NamedColors::color(NamedColor::Orange), this);
    mark->setSymbol(QStringLiteral("apple.terminal.fill"));
    // The symbol alone, without the gap a text after it would keep.
    mark->setFixedWidth(12 + 2);
    row->addWidget(mark);
    auto* project = new TextLine(QStringLiteral("Claude Code · ") + request.project, 12, QFont::DemiBold,
                                 Look::primaryText(), this);
    project->setObjectName(QStringLiteral("project"));
    row->addWidget(project, 1);
    m_waiting = new TextLine(QString(), 10, QFont::Normal, Look::secondaryText(), this);
    m_waiting->setObjectName(QStringLiteral("waiting"));
    row->addWidget(m_waiting);
    m_elapsed = new TextLine(QString(), 11, QFont::Normal, Look::secondaryText(), this);
    m_elapsed->setObjectName(QStringLiteral("elapsed"));
    m_elapsed->setTabular(true);
    row->addWidget(m_elapsed);
    // Only set up here; showEvent() starts it, so a header that is never shown does not tick.
    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &IslandHeader::refresh);
    connect(&m_hook, &AgentHook::queueChanged, this, &IslandHeader::refresh);
    refresh();
}

QString IslandHeader::waitingText() const {
    // One is taken off for this request itself: a queue of 3 gives "+2 waiting", while 1 gives 0
    // and an empty queue gives -1, both of which end in an empty text.
    const qsizetype others = m_hook.queue().size() - 1;
    return others > 0 ? QStringLiteral("+%1 waiting").arg(others) : QString();
}

QString IslandHeader::elapsedText() const {
    // Without a valid arrival time there is nothing to measure from, so the clock reads zero.
    if (!m_request.since.isValid()) return clockText(0);
    // Divided as a double to keep the fraction: 1500 ms reaches clockText() as 1.5.
    return clockText(double(m_request.since.msecsTo(now())) / 1000.0);
}

void IslandHeader::showEvent(QShowEvent* event) {
    // Counts from the first showing on; the text is right from the start.
    if (!m_tick->isActive()) m_tick->start();
    refresh();
    QWidget::showEvent(event);
}

void IslandHeader::refresh() {
    m_waiting->setText(waitingText());
    // A hidden line takes neither width nor spacing in the row, so an empty count leaves no gap
    // before the elapsed time.
    m_waiting->setVisible(!m_waiting->text().isEmpty());
    m_elapsed->setText(elapsedText());
}
