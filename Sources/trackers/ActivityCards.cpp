/*
 * Builds two home cards over a shared ActivityTracker. The activity card places rings beside three
 * text lines and rewrites those lines on each change the tracker signals; the rings follow the
 * tracker on their own. The screen time card only hosts a list.
 */
#include "trackers/ActivityCards.h"

#include "trackers/ActivityRings.h"
#include "trackers/ActivityTracker.h"
#include "trackers/ScreenTimeList.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

ActivityCard::ActivityCard(ActivityTracker& tracker, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Daily Activity"), QStringLiteral("figure.walk"), std::move(open), Content::Top, parent),
      m_tracker(tracker) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new ActivityRings(tracker, 70, this), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    // The order of the colours fixes the indices refresh() writes to: 0 metres, 1 keys, 2 clicks.
    for (const QColor& color : {Look::named(NamedColor::Red), Look::named(NamedColor::Green), Look::primaryText()}) {
        auto* line = new TextLine(QString(), 11, QFont::Medium, color, this);
        line->setTabular(true);
        column->addWidget(line);
        m_lines << line;
    }
    // The figures take the rest of the width, so they are cut only when the card is too narrow.
    row->addLayout(column, 1);
    content()->addLayout(row);
    connect(&tracker, &ActivityTracker::changed, this, &ActivityCard::refresh);
    // The lines start out empty, so they are filled once here instead of waiting for the tracker's
    // first change.
    refresh();
}

void ActivityCard::refresh() {
    const ActivityDay day = m_tracker.today();
    const QLocale locale;
    // Travel is held in millimetres: 12,600 shows as "13 m moved".
    m_lines[0]->setText(QString::asprintf("%.0f m moved", day.mm / 1000));
    m_lines[1]->setText(locale.toString(day.keys) + QStringLiteral(" keys"));
    m_lines[2]->setText(locale.toString(day.clicks) + QStringLiteral(" clicks"));
}

QStringList ActivityCard::lines() const {
    QStringList out;
    for (const TextLine* t : m_lines) out << t->text();
    return out;
}

// No title, symbol or action is given to the base card, so the list is all it adds.
ScreenTimeCard::ScreenTimeCard(ActivityTracker& tracker, QWidget* parent)
    : Card(std::nullopt, std::nullopt, {}, Content::Top, parent), m_list(new ScreenTimeList(tracker, 4, this)) {
    content()->addWidget(m_list);
}
