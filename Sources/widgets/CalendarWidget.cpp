/*
 * Shows the weekday, the day number, an optional message and rows for the first of today's
 * unfinished events. The constructor builds the labels and an empty list, then render fills them,
 * at once and through the feed's subscription. Each render reads the feed and the clock once, so
 * the date shown and the choice of events rest on the same instant.
 */
#include "widgets/CalendarWidget.h"

#include "platform/base/Clock.h"
#include "ui/Look.h"
#include "widgets/DesktopWidget.h"
#include "widgets/EventRow.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

CalendarWidget::CalendarWidget(AgendaFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)),
      m_heading(new WidgetHeading(QString(), Look::named(NamedColor::Red), this)),
      m_day(widgetLabel(Look::font(34, QFont::Normal, DesktopWidget::kRounded), Look::primaryText(), this)),
      m_message(widgetLabel(Look::font(12, QFont::Medium), Look::secondaryText(), this)), m_list(new QVBoxLayout) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(2);
    v->addWidget(m_heading);
    v->addWidget(m_day);
    // Takes up spare height, which keeps the date at the top and the events at the bottom. The 4
    // is a preferred height that can shrink to nothing.
    v->addSpacerItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Expanding));
    v->addWidget(m_message);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    v->addLayout(m_list);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

QList<AgendaFeed::Event> CalendarWidget::remainingToday(const QList<AgendaFeed::Event>& events, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    QList<AgendaFeed::Event> out;
    // Days are compared in local time, whatever zone the event's times carry. The end test is
    // strict: at 15:00 an event from 14:00 to 15:00 is gone, while one from 14:30 to 15:30 stays.
    for (const AgendaFeed::Event& e : events)
        if (e.start.toLocalTime().date() == today && e.end > now) out << e;
    return out;
}

QString CalendarWidget::timeLine(const AgendaFeed::Event& event) {
    if (event.allDay) return QStringLiteral("All-day");
    return QLocale().toString(event.start.toLocalTime().time(), QLocale::ShortFormat);
}

void CalendarWidget::render() {
    const AgendaFeed::Reading r = m_feed.read ? m_feed.read() : AgendaFeed::Reading{};
    const QDateTime t = now().toLocalTime();
    const QLocale locale;
    m_heading->setHeading(locale.dayName(t.date().dayOfWeek(), QLocale::LongFormat));
    m_day->setText(locale.toString(t.date().day()));

    const QList<AgendaFeed::Event> left = remainingToday(r.events, t);
    // Missing access takes precedence over the message about no events, since an empty list says
    // nothing about the day then.
    if (!r.calendarAccess) {
        m_message->setFont(Look::font(11, QFont::Normal));
        m_message->setText(QStringLiteral("Allow Calendar in Settings"));
    } else {
        m_message->setFont(Look::font(12, QFont::Medium));
        m_message->setText(left.isEmpty() ? QStringLiteral("No more events today") : QString());
    }
    // A hidden label takes no room in the layout, so the rows don't sit below a blank line.
    m_message->setVisible(!m_message->text().isEmpty());

    // Deleting a row also takes it out of the layout. The list must be cleared as well, since
    // rows() hands out its pointers.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const AgendaFeed::Event& e : left.mid(0, kRows)) {
        auto* row = new EventRow(e, 6, 28, &CalendarWidget::timeLine, this);
        m_list->addWidget(row);
        m_rows << row;
    }
    update();
}

QString CalendarWidget::headingText() const { return m_heading->text(); }
QString CalendarWidget::dayText() const { return m_day->text(); }
// Asks whether the label itself was hidden, not whether it is on screen, so the text is also
// reported before the window is shown.
QString CalendarWidget::messageText() const { return m_message->isHidden() ? QString() : m_message->text(); }

void CalendarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), DesktopWidget::background());
}
