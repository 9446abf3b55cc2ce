/*
 * Lays out the current month as a grid of day cells and lists up to three events that have not yet
 * ended below it. Data takes one path: render() reads the feed, turns its events and today's date
 * into labels, cells and rows through the static helpers, and hands the first two to the grid,
 * which stores and paints them. The constructor runs render() once and the feed's change callback
 * runs it again. Painting, cell lookup and the size hint share the same header height and row
 * step, so a change to one of these measures moves them together.
 */
#include "widgets/MonthWidget.h"

#include "platform/base/Clock.h"
#include "ui/Look.h"
#include "widgets/DesktopWidget.h"
#include "widgets/EventRow.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Disc, gap and dot stacked: 22 + 1 + 3 = 26. The dot's room is kept on days without one too, so
// the rows stay evenly spaced.
constexpr double kDayHeight = MonthGrid::kDisc + MonthGrid::kDotGap + MonthGrid::kDot;

// Used both to measure the header and to draw it; the two must agree or the labels would not fit
// their row.
QFont labelFont() { return Look::font(10, QFont::Bold); }

} // namespace

// The grid

MonthGrid::MonthGrid(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

// A month can need another number of rows than the one before. The vertical size policy is fixed,
// so the layout must ask for the size hint again, not just repaint.
void MonthGrid::setMonth(const QStringList& labels, const QList<Cell>& cells) {
    m_labels = labels;
    m_cells = cells;
    updateGeometry();
    update();
}

double MonthGrid::headerHeight() const { return std::ceil(QFontMetricsF(labelFont()).height()); }

// Seven columns share what six gaps leave: a width of 138 gives (138 - 12) / 7 = 18. The floor of
// 10 keeps the width positive before the first layout, and sizeHint() asks for the same 10.
double MonthGrid::columnWidth() const { return std::max(10.0, (width() - 6 * kColumnGap) / 7); }

double MonthGrid::rowTop(int row) const { return headerHeight() + kRowGap + row * (kDayHeight + kRowGap); }

// The index counts the blanks as well and must lie within the cells. A blank is less tall than a
// day, but that moves nothing, as rowTop() steps by the day height.
QRectF MonthGrid::cellRect(int index) const {
    const Cell& c = m_cells.at(index);
    const int row = index / 7, column = index % 7;
    const double w = columnWidth();
    return {column * (w + kColumnGap), rowTop(row), w, c.day > 0 ? kDayHeight : kBlankHeight};
}

QRectF MonthGrid::discRect(int index) const {
    const QRectF cell = cellRect(index);
    return {cell.center().x() - kDisc / 2, cell.top(), kDisc, kDisc};
}

// Starts 23 below the cell's top and is 3 high, so it ends exactly at the cell's bottom.
QRectF MonthGrid::dotRect(int index) const {
    const QRectF cell = cellRect(index);
    return {cell.center().x() - kDot / 2, cell.top() + kDisc + kDotGap, kDot, kDot};
}

// Rounds up to whole weeks: 5 blanks and 31 days make 36 cells, (36 + 6) / 7 = 6 rows. Each row
// counts with the gap above it, as in rowTop(), so the last row ends at the hinted height.
QSize MonthGrid::sizeHint() const {
    const int rows = int((m_cells.size() + 6) / 7);
    const double h = headerHeight() + rows * (kRowGap + kDayHeight);
    return {int(7 * 10 + 6 * kColumnGap), int(std::ceil(h))};
}

void MonthGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = columnWidth();
    p.setFont(labelFont());
    p.setPen(Look::secondaryText());
    for (int i = 0; i < std::min<qsizetype>(7, m_labels.size()); ++i)
        p.drawText(QRectF(i * (w + kColumnGap), 0, w, headerHeight()), Qt::AlignCenter, m_labels[i]);

    const QFont plain = Look::font(12, QFont::Medium, DesktopWidget::kRounded);
    const QFont bold = Look::font(12, QFont::Bold, DesktopWidget::kRounded);
    const QLocale locale;
    for (int i = 0; i < m_cells.size(); ++i) {
        const Cell& c = m_cells[i];
        // A blank draws nothing but has used up its index, which is what pushes the first day to
        // its weekday's column.
        if (c.day <= 0) continue;
        const QRectF disc = discRect(i);
        // Set again for each day, because the number drawn at the end of the previous turn left a
        // text pen that would outline the shapes.
        p.setPen(Qt::NoPen);
        if (c.today) {
            p.setBrush(Look::named(NamedColor::Red));
            p.drawEllipse(disc);
        }
        if (c.dot) {
            p.setBrush(Look::secondaryText());
            p.drawEllipse(dotRect(i));
        }
        p.setFont(c.today ? bold : plain);
        p.setPen(Look::primaryText());
        // Every number is centred in the disc's square, whether the disc is drawn or not, so
        // today's lines up with its neighbours.
        p.drawText(disc, Qt::AlignCenter, locale.toString(c.day));
    }
}

// The widget

MonthWidget::MonthWidget(AgendaFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)),
      m_heading(new WidgetHeading(QString(), Look::named(NamedColor::Red), this)), m_grid(new MonthGrid(this)),
      m_message(widgetLabel(Look::font(12, QFont::Normal), Look::secondaryText(), this)), m_list(new QVBoxLayout) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(10);
    v->addWidget(m_heading);
    v->addWidget(m_grid);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, Look::white(0.15));
    divider->setPalette(pal);
    v->addWidget(divider);
    v->addWidget(m_message);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(10);
    v->addLayout(m_list);
    v->addStretch(1);
    // Comes after the child widgets exist, since render() writes to them. With this object as the
    // receiver, the callback is tied to the widget.
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

int MonthWidget::leadingBlanks(const QDate& firstOfMonth, Qt::DayOfWeek firstWeekday) {
    // Adding 7 keeps the remainder from going negative. For a month starting on Wednesday (3), a
    // Sunday start (7) gives (3 - 7 + 7) % 7 = 3 and a Monday start (1) gives 2.
    return (firstOfMonth.dayOfWeek() - int(firstWeekday) + 7) % 7;
}

QStringList MonthWidget::weekdayLabels(const QLocale& locale) {
    QStringList out;
    const int first = int(locale.firstDayOfWeek());
    for (int i = 0; i < 7; ++i) {
        // Wraps within 1 to 7: from Sunday (7) the sequence is 7, 1, 2 and on to 6.
        const int day = (first - 1 + i) % 7 + 1;
        QString name = locale.dayName(day, QLocale::NarrowFormat);
        // The C locale's narrow names are digits; its short ones start with the letter.
        bool number = false;
        name.toInt(&number);
        out << (number ? locale.dayName(day, QLocale::ShortFormat).left(1) : name);
    }
    return out;
}

QSet<int> MonthWidget::eventDays(const QList<AgendaFeed::Event>& events, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    QSet<int> days;
    for (const AgendaFeed::Event& e : events) {
        // Compared in local time, so an event stored in another zone marks the day the user sees.
        // An event over several days marks just its first.
        const QDate d = e.start.toLocalTime().date();
        if (d.year() == today.year() && d.month() == today.month()) days.insert(d.day());
    }
    return days;
}

QList<MonthGrid::Cell> MonthWidget::cells(const QDate& today, Qt::DayOfWeek firstWeekday, const QSet<int>& eventDays) {
    const QDate first(today.year(), today.month(), 1);
    const int blanks = leadingBlanks(first, firstWeekday);
    QList<MonthGrid::Cell> out;
    out.reserve(blanks + today.daysInMonth());
    for (int i = 0; i < blanks + today.daysInMonth(); ++i) {
        // With 3 blanks, index 3 is day 1; indexes below that give 0 or less and become blanks.
        const int d = i - blanks + 1;
        if (d <= 0) {
            out << MonthGrid::Cell{};
            continue;
        }
        const bool isToday = d == today.day();
        // Today never carries a dot: its disc already marks it.
        out << MonthGrid::Cell{d, isToday, !isToday && eventDays.contains(d)};
    }
    return out;
}

QList<AgendaFeed::Event> MonthWidget::upcoming(const QList<AgendaFeed::Event>& events, const QDateTime& now) {
    QList<AgendaFeed::Event> out;
    for (const AgendaFeed::Event& e : events) {
        if (out.size() == kRows) break;
        // Events under way stay listed, while one that ends exactly now is left out. Nothing is
        // sorted here, so the order of the feed decides which three are taken.
        if (e.end > now) out << e;
    }
    return out;
}

QString MonthWidget::timeLine(const AgendaFeed::Event& event, const QLocale& locale) {
    const bool twelve = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
    return locale.toString(event.start.toLocalTime(),
                           twelve ? QStringLiteral("ddd h:mm AP") : QStringLiteral("ddd H:mm"));
}

void MonthWidget::render() {
    const AgendaFeed::Reading r = m_feed.read ? m_feed.read() : AgendaFeed::Reading{};
    // Read once, so the heading, the grid and the list agree even when midnight passes during the
    // call.
    const QDateTime t = now().toLocalTime();
    const QLocale locale;
    m_heading->setHeading(locale.monthName(t.date().month(), QLocale::LongFormat));
    m_grid->setMonth(weekdayLabels(locale), cells(t.date(), locale.firstDayOfWeek(), eventDays(r.events, t)));

    const QList<AgendaFeed::Event> next = upcoming(r.events, t);
    m_message->setText(!next.isEmpty()    ? QString()
                       : r.calendarAccess ? QStringLiteral("No upcoming events")
                                          : QStringLiteral("Allow Calendar in Settings"));
    m_message->setVisible(next.isEmpty());

    // Deleting a row also takes it out of the layout. Pointers got from rows() before this call
    // are dangling afterwards.
    qDeleteAll(m_rows);
    m_rows.clear();
    const auto rule = [locale](const AgendaFeed::Event& e) { return timeLine(e, locale); };
    for (const AgendaFeed::Event& e : next) {
        auto* row = new EventRow(e, 8, 26, rule, this);
        m_list->addWidget(row);
        m_rows << row;
    }
    update();
}

QString MonthWidget::headingText() const { return m_heading->text(); }
// Asks isHidden() instead of isVisible(), which would be false for the label as long as the widget
// itself is not on screen.
QString MonthWidget::messageText() const { return m_message->isHidden() ? QString() : m_message->text(); }

void MonthWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), DesktopWidget::background());
}
