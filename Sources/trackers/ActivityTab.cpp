/*
 * Lays out today's rings and figures on the left, and on the right either the screen time list or
 * a note that it is off. Two independent paths keep it current: refresh() rewrites the figures
 * when the tracker or the focus sessions change, and followSetting() switches the right side when
 * its setting changes. Both also run once at the end of the constructor, after the widgets they
 * touch exist.
 */
#include "trackers/ActivityTab.h"

#include "platform/files/Defaults.h"
#include "trackers/ActivityRings.h"
#include "trackers/ActivityTracker.h"
#include "trackers/ScreenTimeList.h"
#include "ui/Card.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QString kScreenTime = QStringLiteral("screenTime.enabled");

} // namespace

ActivityTab::ActivityTab(QWidget* parent) : ActivityTab(ActivityTracker::shared(), parent) {}

ActivityTab::ActivityTab(ActivityTracker& tracker, QWidget* parent) : QWidget(parent), m_tracker(tracker) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* today = new Card(QStringLiteral("Today"), QStringLiteral("figure.walk"), {}, Card::Content::Top, this);
    today->setFixedWidth(kLeftWidth);
    auto* inner = new QHBoxLayout;
    inner->setSpacing(18);
    inner->addWidget(new ActivityRings(tracker, 120, today), 0, Qt::AlignVCenter);
    auto* legends = new QVBoxLayout;
    legends->setSpacing(8);
    // The order must match the texts details() returns, since refresh() pairs them by index. Clear
    // is only a filler for "Clicks": its white flag makes the title white and the named colour is
    // not looked up.
    const struct {
        const char* title;
        NamedColor color;
        bool white;
    } blocks[] = {{"Move", NamedColor::Red, false},
                  {"Type", NamedColor::Green, false},
                  {"Focus", NamedColor::Cyan, false},
                  {"Clicks", NamedColor::Clear, true}};
    for (const auto& b : blocks) {
        auto* block = new QVBoxLayout;
        block->setSpacing(1);
        block->addWidget(new TextLine(QString::fromLatin1(b.title), 11, QFont::DemiBold,
                                      b.white ? Look::white() : Look::named(b.color), today));
        auto* detail = new TextLine(QString(), 12, QFont::Medium, Look::primaryText(), today);
        detail->setTabular(true);
        block->addWidget(detail);
        m_details << detail;
        legends->addLayout(block);
    }
    // The figures take the rest of the card's width, so the longest is never cut.
    inner->addLayout(legends, 1);
    today->content()->addLayout(inner);
    row->addWidget(today, 0, Qt::AlignTop);

    auto* right = new Card(std::nullopt, std::nullopt, {}, Card::Content::Fill, this);
    auto* holder = new QWidget(right);
    // Page 0 is the list and page 1 the note; followSetting() selects them by these numbers, so
    // the order of the two addWidget() calls matters.
    m_right = new QStackedLayout(holder);
    m_list = new ScreenTimeList(tracker, 9, holder);
    m_right->addWidget(m_list);
    m_right->addWidget(new Placeholder(QStringLiteral("hourglass"),
                                       QStringLiteral("Screen Time is off in Settings › Activity."), holder));
    right->content()->addWidget(holder);
    row->addWidget(right, 1);

    connect(&tracker, &ActivityTracker::changed, this, &ActivityTab::refresh);
    connect(&FocusSessions::shared(), &FocusSessions::changed, this, &ActivityTab::refresh);
    // The signal comes with the changed key, so other settings are filtered out here.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == kScreenTime) followSetting();
    });
    refresh();
    followSetting();
}

// The goals of 100 m, 5,000 keys and 4 sessions are written out again here and must change
// together with ActivityRings::progress(). A day of 42,300 mm with 3 sessions reads "42 of 100 m"
// and "3 of 4 sessions"; clicks have no goal and stand alone.
QStringList ActivityTab::details(const ActivityDay& day, int sessions) {
    const QLocale locale;
    return {QString::asprintf("%.0f of %.0f m", day.mm / 1000, 100.0),
            locale.toString(day.keys) + QStringLiteral(" of ") + locale.toString(5000) + QStringLiteral(" keys"),
            QString::number(sessions) + QStringLiteral(" of 4 sessions"), locale.toString(day.clicks)};
}

QStringList ActivityTab::shownDetails() const {
    QStringList out;
    for (const TextLine* t : m_details) out << t->text();
    return out;
}

// Null while the note is showing, although the list widget still exists behind it, so callers have
// to check the result.
ScreenTimeList* ActivityTab::list() const { return m_right->currentWidget() == m_list ? m_list : nullptr; }

void ActivityTab::refresh() {
    const QStringList texts = details(m_tracker.today(), FocusSessions::shared().count());
    // value() yields an empty string past the end, so a line without a matching text goes blank
    // instead of reading out of range.
    for (qsizetype i = 0; i < m_details.size(); ++i) m_details[i]->setText(texts.value(i));
}

// Only the visible page changes; the list is kept and not rebuilt when the setting is turned off
// and on.
void ActivityTab::followSetting() { m_right->setCurrentIndex(Defaults::shared().boolValue(kScreenTime) ? 0 : 1); }
