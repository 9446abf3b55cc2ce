/*
 * Builds three home cards from one agenda model. Each card lays out a body widget with a column of
 * rows and throws the whole column away whenever the agenda reports a change, so there is no
 * partial update to keep consistent. The rebuild also resets the pointers and row lists that the
 * accessors hand out, so those describe the latest pass alone. Input goes back through the agenda:
 * Join uses its link opener, and a reminder's circle asks it to complete that reminder.
 */
#include "calendar/AgendaCards.h"

#include "platform/base/DayFormat.h"
#include "ui/ClearLayout.h"
#include "ui/ColorMark.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Called from the constructors' initializer lists with m_body, so m_body must stay declared before
// m_rows: members are initialised in declaration order. The spacing set here is a default that
// each card then replaces.
QVBoxLayout* column(QWidget* body) {
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(Card::kSpacing);
    return rows;
}

QHBoxLayout* rowLayout(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->setAlignment(Qt::AlignVCenter);
    return layout;
}

} // namespace

// The signal only tells of later changes, so the first content needs the direct call to rebuild.
UpNextCard::UpNextCard(Agenda& agenda, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Up Next"), QStringLiteral("calendar.badge.clock"), std::move(open), Content::Top, parent),
      m_agenda(agenda), m_body(new QWidget(this)), m_rows(column(m_body)) {
    m_rows->setSpacing(4);
    content()->addWidget(m_body);
    connect(&m_agenda, &Agenda::changed, this, &UpNextCard::rebuild);
    rebuild();
}

// Date and time are both taken after the move to local time, so they agree near midnight: a start
// of 23:30 UTC reads as 00:30 on the following day at UTC+1.
QString UpNextCard::startText(const Agenda::Event& event) {
    if (event.allDay) return QStringLiteral("All day");
    const QDateTime start = event.start.toLocalTime();
    // The time through ICU: Qt's short time keeps the seconds in some locales.
    return QLocale().toString(start.date(), QLocale::ShortFormat) + QLatin1Char(' ') + DayFormat::shortTime(start);
}

void UpNextCard::rebuild() {
    clearLayout(m_rows);
    m_title = nullptr;
    m_start = nullptr;
    m_empty = nullptr;
    m_join = nullptr;
    const std::optional<Agenda::Event> next = m_agenda.next();
    // With no next event, the access flag decides whether the line reports an empty calendar or
    // asks for access. The title, start and button then stay null.
    if (!next) {
        m_empty = new TextLine(m_agenda.calendarAccess() ? QStringLiteral("Nothing coming up")
                                                         : QStringLiteral("Allow Calendar access"),
                               12, QFont::Normal, Look::secondaryText(), m_body);
        m_rows->addWidget(m_empty);
        return;
    }
    m_title = new TextBlock(next->title.isEmpty() ? QStringLiteral("Event") : next->title, 13, QFont::DemiBold,
                            Look::white(), m_body);
    // Two lines at most; a longer title is cut below the second.
    m_title->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(Look::font(13, QFont::DemiBold)).lineSpacing())));
    m_rows->addWidget(m_title);
    m_start = new TextLine(startText(*next), 11, QFont::Normal, Look::secondaryText(), m_body);
    m_rows->addWidget(m_start);
    if (const std::optional<QUrl> link = Agenda::joinURL(*next)) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 4, 0, 0);
        m_join = new IslandButton(QStringLiteral("Join"), Look::named(NamedColor::Green), m_body);
        // The link is captured by value because the event it came from is local to this pass. The
        // opener is looked up at the click, so one set later is used, and an empty one is skipped
        // since calling it would throw.
        connect(m_join, &QAbstractButton::clicked, this, [this, url = *link] {
            if (m_agenda.openLink) m_agenda.openLink(url);
        });
        line->addWidget(m_join);
        line->addStretch(1);
        m_rows->addLayout(line);
    }
}

AgendaCard::AgendaCard(Agenda& agenda, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Today"), QStringLiteral("calendar"), std::move(open), Content::Top, parent),
      m_agenda(agenda), m_body(new QWidget(this)), m_rows(column(m_body)) {
    m_rows->setSpacing(6);
    content()->addWidget(m_body);
    connect(&m_agenda, &Agenda::changed, this, &AgendaCard::rebuild);
    rebuild();
}

// Only the start's local date counts. An event from 23:00 yesterday to 01:00 today is left out,
// while one that ended this morning stays in.
QList<Agenda::Event> AgendaCard::today(const QList<Agenda::Event>& events, const QDateTime& now) {
    const QDate day = now.toLocalTime().date();
    QList<Agenda::Event> out;
    for (const Agenda::Event& e : events)
        if (e.start.toLocalTime().date() == day) out << e;
    return out;
}

void AgendaCard::rebuild() {
    clearLayout(m_rows);
    m_shown.clear();
    m_empty = nullptr;
    const QList<Agenda::Event> events = today(m_agenda.events(), ::now());
    if (events.isEmpty()) {
        m_empty = new TextLine(QStringLiteral("Nothing today"), 12, QFont::Normal, Look::secondaryText(), m_body);
        m_rows->addWidget(m_empty);
        return;
    }
    // mid returns what there is when fewer than kRows events exist.
    for (const Agenda::Event& e : events.mid(0, kRows)) {
        auto* row = new QWidget(m_body);
        QHBoxLayout* line = rowLayout(row);
        // A calendar without a colour of its own shows a neutral bar.
        const QColor color = e.color.isValid() ? e.color : Look::secondaryText();
        line->addWidget(new ColorMark(color, QSize(3, 14), QSizeF(3, 14), 1.5, row));
        auto* time = new TextLine(e.allDay ? QStringLiteral("All day") : DayFormat::shortTime(e.start.toLocalTime()),
                                  11, QFont::Normal, Look::secondaryText(), row);
        line->addWidget(time);
        auto* title = new TextLine(e.title, 11, QFont::Normal, Look::white(), row);
        // The stretch gives the title the width left over by the bar and the time.
        line->addWidget(title, 1);
        m_rows->addWidget(row);
        // The key, not the event's id, identifies the row, because occurrences of a recurring
        // event share the id.
        m_shown.append({e.key(), color, time, title});
    }
}

RemindersCard::RemindersCard(Agenda& agenda, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Reminders"), QStringLiteral("checklist"), std::move(open), Content::Top, parent),
      m_agenda(agenda), m_body(new QWidget(this)), m_rows(column(m_body)) {
    m_rows->setSpacing(6);
    content()->addWidget(m_body);
    connect(&m_agenda, &Agenda::changed, this, &RemindersCard::rebuild);
    rebuild();
}

void RemindersCard::rebuild() {
    clearLayout(m_rows);
    m_shown.clear();
    m_empty = nullptr;
    for (const Agenda::Reminder& r : m_agenda.reminders().mid(0, kRows)) {
        auto* row = new QWidget(m_body);
        QHBoxLayout* line = rowLayout(row);
        auto* circle = new SymbolButton(QStringLiteral("circle"), 11, QSize(14, 14), row);
        // The reminder is copied into the handler, as the loop runs over a temporary list that is
        // gone by the time of a click. The row is not removed here; it goes with a rebuild after
        // the agenda's list has changed.
        connect(circle, &QAbstractButton::clicked, this, [this, r] { m_agenda.complete(r); });
        line->addWidget(circle);
        auto* title = new TextLine(r.title, 11, QFont::Normal, Look::white(), row);
        line->addWidget(title, 1);
        m_rows->addWidget(row);
        m_shown.append({r.id, circle, title});
    }
    // An empty list means the loop above added nothing, so this line stands alone in the column.
    if (m_agenda.reminders().isEmpty()) {
        m_empty = new TextLine(m_agenda.remindersAccess() ? QStringLiteral("All done")
                                                          : QStringLiteral("Allow Reminders access"),
                               11, QFont::Normal, Look::secondaryText(), m_body);
        m_rows->addWidget(m_empty);
    }
}
