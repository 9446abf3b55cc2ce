/*
 * Shows today's application times and activity figures, each read through a feed of callbacks.
 * Both widgets build their fixed parts in the constructor, hand render to the feed's subscription
 * if there is one, and call it once themselves so the first figures appear without a notification.
 * Each render takes a fresh reading: the screen time widget rebuilds its rows and passes the
 * shares to its bar, while the activity widget only changes the texts of its labels. A callback
 * that isn't set leaves default figures, blank durations or an empty widget in place of the rings.
 */
#include "widgets/ActivityWidgets.h"

#include "ui/ColorMark.h"
#include "ui/Look.h"
#include "ui/TextLine.h"
#include "widgets/DesktopWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QColor named(NamedColor c) { return Look::named(c); }

} // namespace

// The bar

ScreenTimeBar::ScreenTimeBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ScreenTimeBar::setSegments(const QList<double>& seconds, double total, const QList<QColor>& colors) {
    m_seconds = seconds;
    m_total = total;
    m_colors = colors;
    update();
}

QList<double> ScreenTimeBar::widths(const QList<double>& seconds, double total, double width) {
    QList<double> out;
    // With a total of 120 in a width of 200, 60 and 30 seconds become 100 and 50. The total may
    // exceed the sum of the list, which leaves room for the filler.
    for (double s : seconds) out << (total > 0 ? s * width / total : 0);
    return out;
}

void ScreenTimeBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // The segments are plain rectangles; this clip gives the bar its round ends.
    p.setClipPath(capsule);
    double x = 0;
    const QList<double> w = widths();
    for (qsizetype i = 0; i < w.size(); ++i) {
        // Segments beyond the end of the colour list are white.
        p.fillRect(QRectF(x, 0, w[i], height()), m_colors.value(i, Qt::white));
        // The gap is added to the widths, not taken out of them. Two halves of a bar 100 wide
        // start at 0 and 51, so the second ends at 101 and the clip trims it; x is then 102 and no
        // filler is drawn.
        x += w[i] + 1;
    }
    if (x < width()) p.fillRect(QRectF(x, 0, width() - x, height()), Look::white(0.15));
}

// Screen time

QList<ScreenTimeWidget::Entry> ScreenTimeWidget::ranked(const QHash<QString, double>& apps) {
    QList<Entry> out;
    for (auto it = apps.cbegin(); it != apps.cend(); ++it) out.append({it.key(), it.value()});
    // Neither the hash nor std::sort promises an order for equal times, so ties may come out
    // either way.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.seconds > b.seconds; });
    return out;
}

double ScreenTimeWidget::total(const QHash<QString, double>& apps) {
    double sum = 0;
    for (double s : apps) sum += s;
    return sum;
}

const QList<QColor>& ScreenTimeWidget::colors() {
    // Built once, on the first call. render indexes this list by rank without a bounds check, so
    // it needs at least kTop colours.
    static const QList<QColor> list{named(NamedColor::Blue), named(NamedColor::Teal), named(NamedColor::Orange),
                                    named(NamedColor::Pink), named(NamedColor::Purple)};
    return list;
}

ScreenTimeWidget::ScreenTimeWidget(ScreenTimeFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)),
      m_total(widgetLabel(Look::font(30, QFont::DemiBold, DesktopWidget::kRounded), Qt::white, this)),
      m_bar(new ScreenTimeBar(this)), m_list(new QVBoxLayout) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    auto* leftWidget = new QWidget(this);
    leftWidget->setFixedWidth(130);
    auto* left = new QVBoxLayout(leftWidget);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    left->addWidget(new WidgetHeading(QStringLiteral("Screen Time"), named(NamedColor::Indigo), leftWidget));
    left->addWidget(m_total);
    QLabel* today = widgetLabel(Look::font(12), Look::secondaryText(), leftWidget);
    today->setText(QStringLiteral("Today"));
    left->addWidget(today);
    left->addStretch(1);
    // The bar was created before the left column existed, so it moves there now. The stretch above
    // keeps it at the column's bottom.
    m_bar->setParent(leftWidget);
    left->addWidget(m_bar);
    row->addWidget(leftWidget);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(7);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addLayout(m_list);
    right->addStretch(1);
    row->addLayout(right, 1);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

void ScreenTimeWidget::render() {
    const ScreenTimeFeed::Reading r = m_feed.read ? m_feed.read() : ScreenTimeFeed::Reading{};
    const auto text = [this](double seconds) { return m_feed.duration ? m_feed.duration(seconds) : QString(); };
    const QList<Entry> entries = ranked(r.apps);
    const double sum = total(r.apps);
    // mid returns fewer entries when fewer than kTop exist, so the loops below go by the size of
    // this list.
    const QList<Entry> top = entries.mid(0, kTop);
    m_total->setText(text(sum));
    QList<double> seconds;
    for (const Entry& e : top) seconds << e.seconds;
    // The sum covers every application, not just the top ones. With times of 50, 30, 10, 5, 3 and
    // 2, the bar gets the first five against a total of 100 and the last 2 become filler.
    m_bar->setSegments(seconds, sum, colors());

    // takeAt only detaches the item and hands it over, so both the widget and the item are deleted
    // here. The widget goes first because it is reached through the item.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // If the message was showing, the loop has just deleted it; emptyText would otherwise read
    // through a dangling pointer.
    m_empty = nullptr;
    m_lines.clear();
    if (entries.isEmpty()) {
        m_empty = widgetLabel(Look::font(12), Look::secondaryText(), this);
        m_empty->setText(r.enabled ? QStringLiteral("Nothing yet today") : QStringLiteral("Screen Time is off"));
        m_list->addWidget(m_empty);
        // A child created under a parent that is already visible starts hidden, and render can run
        // at that point. The rows below are shown for the same reason.
        m_empty->show();
        return;
    }
    for (qsizetype i = 0; i < top.size(); ++i) {
        auto* line = new QWidget(this);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(ColorMark::dot(colors()[i], 8, line), 0, Qt::AlignVCenter);
        auto* name = new TextLine(top[i].name, 12, QFont::Normal, Qt::white, line);
        // With its preferred width ignored, the name gets what the dot and time leave over, and a
        // long one is cut instead of widening the row.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        h->addWidget(name, 1);
        auto* time = new TextLine(text(top[i].seconds), 11, QFont::Normal, Look::secondaryText(), line);
        time->setTabular(true);
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(time, 0);
        m_list->addWidget(line);
        line->show();
        // Holds the full name, even when the line draws it cut.
        m_lines.append({top[i].name, time->text()});
    }
}

QString ScreenTimeWidget::totalText() const { return m_total->text(); }
QString ScreenTimeWidget::emptyText() const { return m_empty ? m_empty->text() : QString(); }
QList<std::pair<QString, QString>> ScreenTimeWidget::lines() const { return m_lines; }

void ScreenTimeWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), DesktopWidget::background());
}

// Activity

ActivityWidget::ActivityWidget(ActivityFeed feed, QWidget* parent) : QWidget(parent), m_feed(std::move(feed)) {
    auto* v = new QVBoxLayout(this);
    v->setSpacing(8);
    v->addStretch(1);
    m_rings = m_feed.rings ? m_feed.rings(kRings, this) : new QWidget(this);
    m_rings->setFixedSize(int(kRings), int(kRings));
    v->addWidget(m_rings, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    // The order matters: render fills these by position with distance, keystrokes and sessions.
    for (NamedColor c : {NamedColor::Red, NamedColor::Green, NamedColor::Cyan}) {
        auto* number = new TextLine(QString(), 13, QFont::DemiBold, named(c), this);
        number->setTabular(true);
        row->addWidget(number);
        m_numbers << number;
    }
    row->addStretch(1);
    v->addLayout(row);
    v->addStretch(1);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

// 12600 mm is 12.6 and gives "13m"; 400 mm gives "0m".
QString ActivityWidget::metres(double mm) { return QString::asprintf("%.0fm", mm / 1000); }

void ActivityWidget::render() {
    const ActivityFeed::Reading r = m_feed.read ? m_feed.read() : ActivityFeed::Reading{};
    // Plain integers: no grouping separators.
    const QStringList texts{metres(r.mm), QString::number(r.keys), QString::number(r.sessions)};
    // Needs a text for each label made in the constructor, three on both sides.
    for (qsizetype i = 0; i < m_numbers.size(); ++i) m_numbers[i]->setText(texts[i]);
    // The rings view is handed none of the reading; it is only asked to repaint.
    m_rings->update();
}

QStringList ActivityWidget::numbers() const {
    QStringList out;
    for (const TextLine* l : m_numbers) out << l->text();
    return out;
}

void ActivityWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), Qt::black);
}
