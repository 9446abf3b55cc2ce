/*
 * Shows the agenda's events as a scrolling list, and builds the whole body anew on each change
 * instead of patching it. The constructor connects rebuild() to Agenda::changed and also runs it
 * once, so the tab has content from the start. rebuild() makes a bare placeholder without calendar
 * access, or else a scroll area holding a placeholder or the day headers and event rows. m_body is
 * the current body; m_headers, m_rows and m_placeholder point into it and must be reset whenever
 * it is replaced.
 */
#include "calendar/CalendarTab.h"

#include "platform/base/DayFormat.h"
#include "ui/IslandButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The calendar's colour as a 3 × 26 capsule.
class ColorBar : public QWidget {
public:
    ColorBar(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color) { setFixedSize(3, 26); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // An event without a valid colour still gets a bar, in grey.
        p.setBrush(m_color.isValid() ? m_color : QColor(142, 142, 147));
        // A radius of 1.5 is half the width of 3, which makes both ends half circles.
        p.drawRoundedRect(rect(), 1.5, 1.5);
    }

private:
    QColor m_color;
};

} // namespace

CalendarTab::CalendarTab(QWidget* parent) : CalendarTab(Agenda::shared(), parent) {}

CalendarTab::CalendarTab(Agenda& agenda, QWidget* parent) : QWidget(parent), m_agenda(agenda) {
    // The layout has to exist before rebuild() runs, since that adds the body to it.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_agenda, &Agenda::changed, this, &CalendarTab::rebuild);
    rebuild();
}

QString CalendarTab::dayTitle(const QDate& day, const QDate& today) {
    if (day == today) return tr("Today");
    return DayFormat::format(day, QStringLiteral("EEEEdMMM"));
}

QString CalendarTab::timeText(const Agenda::Event& event) {
    if (event.allDay) return tr("All day");
    return DayFormat::shortTime(event.start) + QStringLiteral(" – ") + DayFormat::shortTime(event.end);
}

void CalendarTab::rebuild() {
    // Every reload draws the list anew; where it was scrolled to stays.
    int scrolled = 0;
    if (m_body) {
        // The access placeholder is no scroll area, so the cast gives null and the offset stays 0.
        if (auto* area = qobject_cast<QScrollArea*>(m_body)) scrolled = area->verticalScrollBar()->value();
        m_layout->removeWidget(m_body);
        // Deletion waits for the event loop, so a widget of the old body that is still handling an
        // event stays alive until it returns.
        m_body->deleteLater();
    }
    // These point at children of the old body and would dangle once it is deleted.
    m_headers.clear();
    m_rows.clear();
    m_placeholder = nullptr;

    if (!m_agenda.calendarAccess()) {
        m_placeholder =
            new Placeholder(QStringLiteral("calendar"), tr("Allow Calendar access in Settings › Permissions"));
        m_body = m_placeholder;
        m_layout->addWidget(m_body);
        return;
    }

    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    const QList<Agenda::Event>& events = m_agenda.events();
    if (events.isEmpty()) {
        m_placeholder = new Placeholder(QStringLiteral("calendar"), tr("Nothing in the next 7 days"), column);
        m_placeholder->setFixedHeight(220);
        stack->addWidget(m_placeholder);
    }
    // Each event once, under the local day it starts; the days ascending, the agenda's order inside.
    QMap<QDate, QList<Agenda::Event>> days;
    // The map sorts by date. The local date decides: a start at 23:30 UTC belongs to the next day
    // in a zone one hour ahead.
    for (const Agenda::Event& e : events) days[e.start.toLocalTime().date()] << e;
    const QDate today = now().toLocalTime().date();
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        auto* header = new TextLine(dayTitle(it.key(), today), 11, QFont::DemiBold, Look::secondaryText(), column);
        stack->addWidget(header);
        m_headers << header;
        for (const Agenda::Event& e : it.value()) {
            auto* line = new QWidget(column);
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            row->addWidget(new ColorBar(e.color, line), 0, Qt::AlignVCenter);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(1);
            Row r{e, nullptr, nullptr, nullptr};
            r.title = new TextLine(e.title.isEmpty() ? tr("Event") : e.title, 12, QFont::Medium, Qt::white, line);
            r.time = new TextLine(timeText(e), 10, QFont::Normal, Look::secondaryText(), line);
            texts->addWidget(r.title);
            texts->addWidget(r.time);
            row->addLayout(texts, 1);
            if (const std::optional<QUrl> link = Agenda::joinURL(e)) {
                r.join = new IslandButton(tr("Join"), Look::named(NamedColor::Green), line);
                // The link is copied into the handler, because the optional ends with this pass of
                // the loop.
                connect(r.join, &QAbstractButton::clicked, this, [this, url = *link] { m_agenda.openLink(url); });
                row->addWidget(r.join, 0, Qt::AlignVCenter);
            }
            stack->addWidget(line);
            m_rows << r;
        }
    }
    // Takes the spare height, so a short list stays at the top.
    stack->addStretch(1);
    m_body = islandScrollArea(column, this);
    m_layout->addWidget(m_body);
    if (scrolled > 0) {
        // Once the new list has its size; the layout settles it in a posted event.
        QScrollArea* area = qobject_cast<QScrollArea*>(m_body);
        // Set now, the offset would be clamped to the range of a list not yet laid out. With the
        // area as context, the call is dropped if another rebuild deletes the area first.
        QMetaObject::invokeMethod(
            area, [area, scrolled] { area->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    }
}
