/*
 * Turns the tracker's seconds per application into a sorted, limited list and shows it in a
 * reusable set of row widgets. Each change signal runs refresh, which adds or drops widgets until
 * their number matches the data and then writes name, bar and time into all of them. The header
 * total comes from the same pass but covers the applications beyond the limit too.
 */
#include "trackers/ScreenTimeList.h"

#include "trackers/ActivityTracker.h"
#include "ui/Bar.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

ScreenTimeList::ScreenTimeList(ActivityTracker& tracker, int limit, QWidget* parent)
    : QWidget(parent), m_tracker(tracker), m_limit(limit) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new TextLine(QStringLiteral("Screen Time"), 12, QFont::DemiBold, Look::primaryText(), this));
    header->addStretch(1);
    m_total = new TextLine(QString(), 12, QFont::DemiBold, Look::primaryText(), this);
    m_total->setTabular(true);
    // Even-width digits run wider than the text's own measure: room for "999h 59m" at the right.
    m_total->setAlignment(Qt::AlignRight);
    m_total->setMinimumWidth(72);
    header->addWidget(m_total);
    column->addLayout(header);
    m_empty =
        new TextLine(QStringLiteral("Nothing recorded yet today"), 11, QFont::Normal, Look::secondaryText(), this);
    column->addWidget(m_empty);
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    column->addLayout(m_rows);
    // Rows keep their spacing in a taller space.
    column->addStretch(1);
    connect(&tracker, &ActivityTracker::changed, this, &ScreenTimeList::refresh);
    refresh();
}

QList<ScreenTimeList::Row> ScreenTimeList::rows(const QHash<QString, double>& apps, int limit, double* total) {
    QList<Row> all;
    double sum = 0;
    // The sum is taken before the cut. With A 3600, B 1800, C 600 and a limit of 2, the rows are A
    // and B while the total is 6000.
    for (auto it = apps.begin(); it != apps.end(); ++it) {
        all.append({it.key(), it.value()});
        sum += it.value();
    }
    std::sort(all.begin(), all.end(), [](const Row& a, const Row& b) { return a.seconds > b.seconds; });
    if (total) *total = sum;
    // A negative limit has to become 0 here, because mid treats a length of -1 as "up to the end"
    // and would return every row.
    return all.mid(0, std::max(0, limit));
}

void ScreenTimeList::refresh() {
    double total = 0;
    const QList<Row> shown = rows(m_tracker.today().apps, m_limit, &total);
    m_total->setText(duration(total));
    m_empty->setVisible(shown.isEmpty());
    // The rows are sorted, so the first holds the largest time. The 1 for an empty list is just a
    // filler, as no bar is set then.
    const double max = shown.isEmpty() ? 1 : shown.first().seconds;
    // Existing rows are kept and rewritten below, so a change in times alone creates no widgets.
    while (m_views.size() < shown.size()) {
        RowViews v;
        v.row = new QWidget(this);
        auto* line = new QHBoxLayout(v.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        v.name = new TextLine(QString(), 11, QFont::Normal, Look::primaryText(), v.row);
        v.name->setFixedWidth(110);
        v.bar = new Bar(0, Look::named(NamedColor::Indigo), 5, v.row);
        v.bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        v.time = new TextLine(QString(), 11, QFont::Normal, Look::secondaryText(), v.row);
        v.time->setTabular(true);
        v.time->setAlignment(Qt::AlignRight);
        v.time->setFixedWidth(50);
        line->addWidget(v.name);
        line->addWidget(v.bar, 1, Qt::AlignVCenter);
        line->addWidget(v.time);
        m_rows->addWidget(v.row);
        m_views.append(v);
    }
    while (m_views.size() > shown.size()) {
        RowViews v = m_views.takeLast();
        // deleteLater takes effect only back in the event loop, so the row is hidden now to leave
        // the display and the layout at once.
        v.row->hide();
        v.row->deleteLater();
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        m_views[i].name->setText(shown[i].name);
        // With times of 3600 and 1800 the bars get 1 and 0.5. If the largest time is 0, the bars
        // stay empty rather than dividing by zero.
        m_views[i].bar->setValue(max > 0 ? shown[i].seconds / max : 0);
        m_views[i].time->setText(duration(shown[i].seconds));
    }
}

QString ScreenTimeList::totalText() const { return m_total->text(); }

QStringList ScreenTimeList::shownNames() const {
    QStringList out;
    for (const RowViews& v : m_views) out << v.name->text();
    return out;
}

// isHidden reads the line's own flag, so the answer is right even when the list itself is not on
// screen.
bool ScreenTimeList::showsEmptyLine() const { return !m_empty->isHidden(); }
