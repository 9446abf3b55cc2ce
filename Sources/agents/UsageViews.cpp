/*
 * Builds and paints the widgets of the AI usage tab from the ready-made values of UsageFigures.
 * The constructors lay out text lines, symbols and bars once from the struct they are given and
 * have no way to take new figures, so changed data needs a new widget. The small helpers at the
 * top make the shared text styles, layouts and chips, while the custom-painted widgets compute
 * their geometry from the current size at paint time. The read-back methods return the text the
 * child widgets hold.
 */
#include "agents/UsageViews.h"

#include "agents/ClaudeMark.h"
#include "ui/Bar.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace UsageViews {

namespace {

TextLine* text(const QString& s, int px, QFont::Weight weight, const QColor& color, QWidget* parent) {
    return new TextLine(s, px, weight, color, parent);
}

TextLine* secondary(const QString& s, int px, QFont::Weight weight, QWidget* parent) {
    return text(s, px, weight, Look::secondaryText(), parent);
}

// Made without a parent: it belongs to nobody until the caller adds it to another layout.
QHBoxLayout* row(int spacing) {
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    return r;
}

// Unlike row(), this installs the layout on the owner, so it can be called once per widget.
QVBoxLayout* column(QWidget* owner, int spacing, int hMargin = 0, int vMargin = 0) {
    auto* c = new QVBoxLayout(owner);
    c->setContentsMargins(hMargin, vMargin, hMargin, vMargin);
    c->setSpacing(spacing);
    return c;
}

// A capsule behind one line of text, filled with the text's colour at an opacity.
class Chip : public QWidget {
public:
    Chip(TextLine* line, const QColor& color, int padding, int height, QWidget* parent)
        : QWidget(parent), m_color(color) {
        // Fixed in both directions: the height is given, the width follows the line plus its
        // padding, and a wide row cannot stretch the capsule.
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* r = new QHBoxLayout(this);
        r->setContentsMargins(padding, 0, padding, 0);
        // The line is usually created under the card; it moves into the chip so that it is laid
        // out, shown and deleted with it.
        line->setParent(this);
        r->addWidget(line);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::withOpacity(m_color, 0.15));
        const QRectF r(rect());
        // A radius of half the height makes the short ends full half circles.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    QColor m_color;
};

// Capitals with letter tracking; the family still comes from the widgets around.
TextLine* tracked(TextLine* line, double spacing) {
    // Starts from a blank font, not the line's own: Qt inherits each attribute that was not set
    // explicitly, so only the spacing is pinned here.
    QFont f;
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    line->setFont(f);
    return line;
}

class Rule : public QWidget {
public:
    explicit Rule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Look::white(0.12)); }
};

QWidget* mark(const QColor& color, int side, QWidget* parent) {
    auto* m = new ClaudeMark(parent);
    m->setColor(color);
    m->setFixedSize(side, side);
    return m;
}

// A symbol in the tint and the title in small capitals' stead: bold secondary.
QLayout* sectionTitle(const QString& symbol, const QString& title, const QColor& tint, QWidget* parent) {
    auto* r = row(8);
    r->addWidget(new SymbolView(symbol, 13, tint, QSize(16, 16), parent));
    r->addWidget(tracked(secondary(title, 13, QFont::Bold, parent), 1.2));
    return r;
}

QWidget* figure(const QString& title, const QString& value, const QString& detail, Qt::Alignment align,
                QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* c = column(box, 3);
    // The order in this list is the order in the column, and the step after the loop relies on it.
    // The alignment is given twice, for the text inside its line and for the line inside the
    // column.
    for (TextLine* line : {secondary(title, 13, QFont::DemiBold, box), text(value, 22, QFont::Bold, Qt::white, box),
                           secondary(detail, 13, QFont::DemiBold, box)}) {
        line->setAlignment(align);
        c->addWidget(line, 0, align);
    }
    // Item 1 is the value, between title and detail. Adding a line before it would give the
    // tabular digits to the wrong text.
    qobject_cast<TextLine*>(c->itemAt(1)->widget())->setTabular(true);
    return box;
}

QWidget* stat(const QString& label, int days, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* c = column(box, 4);
    c->addWidget(tracked(secondary(label, 12, QFont::Bold, box), 1));
    c->addWidget(text(UsageFigures::daysText(days), 17, QFont::Bold, Qt::white, box));
    return box;
}

} // namespace

// Gives other code the capsule while the class itself stays private to the unnamed namespace. The
// returned widget takes over the line.
QWidget* chip(TextLine* line, const QColor& color, int padding, int height, QWidget* parent) {
    return new Chip(line, color, padding, height, parent);
}

Panel::Panel(QWidget* parent) : QWidget(parent) {}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::white(0.07));
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

SectionButton::SectionButton(const QString& title, const QString& symbol, QWidget* parent)
    : StyledButton(parent), m_title(title), m_symbol(symbol) {
    setCursor(Qt::PointingHandCursor);
    // Keeps the button at its sizeHint(), which is measured for exactly this title.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void SectionButton::setSelected(bool selected) {
    // Setting the same state again costs no repaint.
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

QSize SectionButton::sizeHint() const {
    const QFontMetricsF fm(Look::font(13, QFont::DemiBold));
    // Left margin 12, icon 13, gap 6, title, right margin 12: the same positions paintEvent()
    // draws at, so change both together. Rounded up so the title is not cut: a title 40.3 px wide
    // gives 83.3, hence 84.
    return {int(std::ceil(12 + 13 + 6 + fm.horizontalAdvance(m_title) + 12)), 30};
}

void SectionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.7 : 1);
    // Half a pixel in on each side, so the 1 px outline lies fully inside the widget and is not
    // clipped.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_selected ? QPen(Look::white(0.35), 1) : Qt::NoPen);
    p.setBrush(Look::white(m_selected ? 0.14 : 0.06));
    p.drawRoundedRect(r, 9, 9);
    const QColor fg = m_selected ? QColor(Qt::white) : Look::secondaryText();
    const QRectF icon(12, (height() - 13) / 2.0, 13, 13);
    // An empty symbol name stands for the Claude mark, as it does in LimitCard.
    if (m_symbol.isEmpty())
        ClaudeMark::draw(p, icon, fg);
    else
        Symbols::draw(p, m_symbol, icon, 13, fg);
    p.setPen(fg);
    p.setFont(Look::font(13, QFont::DemiBold));
    p.drawText(QRectF(icon.right() + 6, 0, width() - icon.right() - 6, height()), Qt::AlignLeft | Qt::AlignVCenter,
               m_title);
}

CircleButton::CircleButton(const QString& symbol, const QColor& tint, const QString& help, QWidget* parent)
    : StyledButton(parent), m_symbol(symbol), m_tint(tint) {
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    setToolTip(help);
    setAccessibleName(help);
}

// Changes the look only; the button is not disabled here.
void CircleButton::setDimmed(bool dimmed) {
    if (dimmed == m_dimmed) return;
    m_dimmed = dimmed;
    update();
}

// Limits clicks to the drawn circle of radius 16 around (16, 16). The point (5, 5) gives 121 + 121
// = 242, under 256, and hits; (2, 2) gives 392 and misses.
bool CircleButton::hitButton(const QPoint& pos) const {
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= 16.0 * 16.0;
}

void CircleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity() * (isDown() ? 0.7 : 1));
    p.setPen(Qt::NoPen);
    // A white tint gets a fainter disc, 0.1 against 0.2 for the coloured ones.
    const bool white = m_tint == QColor(Qt::white);
    p.setBrush(white ? Look::white(0.1) : Look::withOpacity(m_tint, 0.2));
    p.drawEllipse(QRectF(rect()));
    Symbols::draw(p, m_symbol, QRectF(rect()), 13, m_tint);
}

// Lays out header, value row, bar and text lines from top to bottom. The pointers kept in
// m_warning and m_lines are for reading back; the widgets belong to the card.
LimitCard::LimitCard(const UsageFigures::Card& card, const QString& symbol, const QColor& iconColor, QWidget* parent)
    : Panel(parent), m_card(card) {
    auto* c = column(this, 9, 16, 16);
    auto* header = row(8);
    header->addWidget(symbol.isEmpty() ? mark(iconColor, 15, this)
                                       : new SymbolView(symbol, 13, iconColor, QSize(15, 15), this));
    header->addWidget(text(card.title, 14, QFont::DemiBold, Qt::white, this));
    header->addStretch(1);
    // Keeps the badge at least 6 px from the title even when the stretch has shrunk to nothing.
    header->addSpacing(6);
    if (card.badge) {
        auto* badge = text(*card.badge, 12, QFont::Bold, UsageFigures::green(), this);
        badge->setTabular(true);
        header->addWidget(new Chip(badge, UsageFigures::green(), 9, 22, this));
    }
    c->addLayout(header);

    auto* value = row(5);
    auto* figure = text(card.value, 22, QFont::Bold, Qt::white, this);
    figure->setTabular(true);
    value->addWidget(figure, 0, Qt::AlignBottom);
    // The symbol takes the card's colour, which is orange or red whenever the warning is set, as
    // both start at 80 percent.
    if (card.warning) {
        auto* warning =
            new SymbolView(QStringLiteral("exclamationmark.circle.fill"), 12, card.color, QSize(14, 14), this);
        warning->setToolTip(card.warningHelp);
        m_warning = warning;
        value->addWidget(warning, 0, Qt::AlignBottom);
    }
    value->addWidget(secondary(QStringLiteral("Session"), 14, QFont::DemiBold, this), 0, Qt::AlignBottom);
    value->addStretch(1);
    c->addLayout(value);
    c->addWidget(new Bar(card.bar, card.color, 6, this));
    for (const QString& line : card.lines) {
        // A joined line gives way in its first parts: its last ("1.0M tokens today") stays whole.
        const qsizetype at = line.lastIndexOf(QStringLiteral(" \u00b7 "));
        auto* head = secondary(at < 0 ? line : line.left(at), 13, QFont::Medium, this);
        TextLine* tail = nullptr;
        if (at >= 0) {
            tail = secondary(line.mid(at), 13, QFont::Medium, this);
            // A fixed policy holds the tail at its full width, which leaves the head as the part
            // that shrinks in a narrow card.
            tail->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            auto* joined = row(0);
            joined->addWidget(head);
            joined->addWidget(tail);
            joined->addStretch(1);
            c->addLayout(joined);
        } else {
            c->addWidget(head);
        }
        // The tail is null for a line without a separator, and lines() checks for that.
        m_lines.append(std::make_pair(head, tail));
    }
    // Takes up spare height below the text, so the contents stay at the top when the card is made
    // taller than it needs.
    c->addStretch(1);
}

// Head and tail joined give back the original line, since no character is dropped at the split.
QStringList LimitCard::lines() const {
    QStringList out;
    for (const auto& [head, tail] : m_lines) out << head->text() + (tail ? tail->text() : QString());
    return out;
}

ApiRowView::ApiRowView(const UsageFigures::ApiRow& apiRow, QWidget* parent) : Panel(parent) {
    setFixedHeight(44);
    auto* r = new QHBoxLayout(this);
    r->setContentsMargins(14, 0, 14, 0);
    r->setSpacing(8);
    r->addWidget(new SymbolView(QStringLiteral("doc.text.fill"), 12, Look::secondaryText(), QSize(14, 14), this));
    m_texts << secondary(QStringLiteral("API estimate today"), 13, QFont::DemiBold, this)
            << text(apiRow.todayCost, 15, QFont::Bold, Qt::white, this)
            << secondary(apiRow.todayTokens, 13, QFont::DemiBold, this);
    // The caption and the amount keep their width; the token counts give way first.
    for (TextLine* t : m_texts) {
        // At this point the last entry is today's token count, because the month text is added
        // only after the loop. Adding it earlier would pin the token count's width as well.
        if (t != m_texts.last()) t->setMinimumWidth(t->sizeHint().width());
        r->addWidget(t);
    }
    r->addStretch(1);
    r->addSpacing(8);
    auto* month = secondary(apiRow.monthText, 13, QFont::DemiBold, this);
    m_texts << month;
    r->addWidget(month);
}

// In the order caption, today's cost, today's tokens, month.
QStringList ApiRowView::texts() const {
    QStringList out;
    for (TextLine* t : m_texts) out << t->text();
    return out;
}

DailyBars::DailyBars(QList<double> heights, QWidget* parent) : QWidget(parent), m_heights(std::move(heights)) {
    // The same 30 px that UsageFigures::forecast scales its tallest bar to.
    setFixedHeight(30);
}

void DailyBars::paintEvent(QPaintEvent*) {
    // Also guards the division by the number of bars below.
    if (m_heights.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double gap = 4;
    const double n = double(m_heights.size());
    // Fourteen bars in 332 px leave 332 - 52 = 280 px, so 20 px each. In a very narrow widget the
    // bars stop at 1 px and run past the right edge.
    const double w = std::max((width() - gap * (n - 1)) / n, 1.0);
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        const double h = std::min(m_heights[i], double(height()));
        const bool today = i == m_heights.size() - 1;
        p.setBrush(Look::withOpacity(UsageFigures::green(), today ? 0.85 : 0.35));
        // Painting starts from the top, so the y of height() - h stands each bar on the bottom
        // edge.
        p.drawRoundedRect(QRectF(double(i) * (w + gap), height() - h, w, h), 2, 2);
    }
}

SplitBar::SplitBar(QList<double> costs, QList<QColor> colors, double total, QWidget* parent)
    : QWidget(parent), m_costs(std::move(costs)), m_colors(std::move(colors)), m_total(total) {
    setFixedHeight(7);
}

// Worked out from the current width on each call, so a resize needs no stored geometry.
QList<double> SplitBar::widths() const { return UsageFigures::splitWidths(m_costs, m_total, width()); }

void SplitBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // The clip gives the whole bar round ends while the inner segments stay square, and cuts off
    // whatever the 2 px minimum pushes past the right edge.
    p.setClipPath(capsule);
    p.setPen(Qt::NoPen);
    double x = 0;
    const QList<double> w = widths();
    for (qsizetype i = 0; i < w.size(); ++i) {
        // value() gives a default colour if there are fewer colours than costs, where an index
        // would run out of range.
        p.setBrush(m_colors.value(i));
        p.drawRect(QRectF(x, 0, w[i], height()));
        // The gap must match the 2 px that splitWidths() sets aside between segments.
        x += w[i] + 2;
    }
}

ForecastView::ForecastView(const UsageFigures::Forecast& f, QWidget* parent) : QWidget(parent) {
    auto* c = column(this, 12, 6);
    auto* header = row(8);
    header->addLayout(sectionTitle(QStringLiteral("chart.xyaxis.line"), QStringLiteral("CLAUDE CODE FORECAST"),
                                   UsageFigures::green(), this));
    header->addStretch(1);
    // Without a change to show there is no chip at all, and badgeText() then returns an empty
    // string.
    if (f.change) {
        m_badge = text(f.badgeText, 12, QFont::Bold, f.badgeColor, this);
        m_badge->setSymbol(f.badgeSymbol);
        m_badge->setTabular(true);
        auto* chip = new Chip(m_badge, f.badgeColor, 9, 24, this);
        chip->setToolTip(QStringLiteral("Today compared with an average day last week"));
        header->addWidget(chip);
    }
    c->addLayout(header);
    auto* figures = row(8);
    figures->addWidget(figure(QStringLiteral("Projected 30 days"), f.projectionText, f.paceText, Qt::AlignLeft, this),
                       0, Qt::AlignTop);
    figures->addStretch(1);
    figures->addWidget(figure(QStringLiteral("Today"), f.todayText, QStringLiteral("7-day pace"), Qt::AlignRight, this),
                       0, Qt::AlignTop);
    c->addLayout(figures);
    c->addWidget(new DailyBars(f.bars, this));
    // Without any model the split bar and its legend are left out together. The daily bars are
    // added either way and paint nothing for an empty list.
    if (!f.modelCosts.isEmpty()) {
        c->addWidget(new SplitBar(f.modelCosts, f.modelColors, f.modelTotal, this));
        auto* legend = row(16);
        for (const UsageFigures::LegendItem& item : f.legend) {
            auto* entry = row(6);
            entry->addWidget(new SymbolView(QStringLiteral("circle.fill"), 8, item.color, QSize(8, 8), this));
            auto* t = secondary(item.text, 13, QFont::DemiBold, this);
            m_legend << t;
            entry->addWidget(t);
            legend->addLayout(entry);
        }
        legend->addStretch(1);
        c->addLayout(legend);
    }
}

QString ForecastView::badgeText() const { return m_badge ? m_badge->text() : QString(); }

QStringList ForecastView::legend() const {
    QStringList out;
    for (TextLine* t : m_legend) out << t->text();
    return out;
}

PerDayView::PerDayView(const UsageFigures::PerDay& d, const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title) {
    auto* c = column(this, 12, 6);
    auto* header = row(8);
    header->addWidget(new SymbolView(QStringLiteral("calendar"), 13, UsageFigures::green(), QSize(16, 16), this));
    header->addWidget(text(title, 14, QFont::DemiBold, Qt::white, this));
    header->addStretch(1);
    header->addWidget(secondary(d.countText, 13, QFont::DemiBold, this));
    c->addLayout(header);
    // With no active day there are no rows either, so this text takes their place; the rule and
    // the totals below still follow.
    if (d.active == 0) c->addWidget(secondary(QStringLiteral("Nothing in the last 30 days"), 13, QFont::Medium, this));
    for (const UsageFigures::DayRow& day : d.rows) {
        auto* line = row(14);
        auto* label = text(day.label, 13, QFont::DemiBold, Qt::white, this);
        // Each row is a layout of its own, so only the fixed widths of label, tokens and cost make
        // the bars of all rows start and end at the same x.
        label->setFixedWidth(92);
        m_rowLabels << day.label;
        line->addWidget(label);
        // The only item with a stretch: the bar takes all the width the fixed columns leave.
        line->addWidget(new Bar(day.bar, UsageFigures::green(), 7, this), 1);
        auto* tokens = secondary(day.tokens, 13, QFont::Medium, this);
        tokens->setFixedWidth(62);
        tokens->setAlignment(Qt::AlignRight);
        line->addWidget(tokens);
        auto* cost = text(day.cost, 13, QFont::Bold, Qt::white, this);
        cost->setTabular(true);
        cost->setFixedWidth(66);
        cost->setAlignment(Qt::AlignRight);
        line->addWidget(cost);
        c->addLayout(line);
    }
    c->addWidget(new Rule(this));
    auto* footer = row(8);
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(tracked(secondary(QStringLiteral("30-DAY TOTAL"), 12, QFont::Bold, this), 1));
    auto* total = text(d.total, 20, QFont::Bold, Qt::white, this);
    total->setTabular(true);
    left->addWidget(total);
    footer->addLayout(left);
    footer->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    auto* caption = secondary(QStringLiteral("Average active day"), 13, QFont::DemiBold, this);
    caption->setAlignment(Qt::AlignRight);
    right->addWidget(caption, 0, Qt::AlignRight);
    auto* average = text(d.average, 20, QFont::Bold, Qt::white, this);
    average->setTabular(true);
    average->setAlignment(Qt::AlignRight);
    right->addWidget(average, 0, Qt::AlignRight);
    footer->addLayout(right);
    c->addLayout(footer);
}

StreakStrip::StreakStrip(QList<UsageFigures::StreakCell> cells, QWidget* parent)
    : QWidget(parent), m_cells(std::move(cells)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Makes the layout ask heightForWidth(), so the cells can stay square as the strip gets wider.
    // The flag works only through the policy set below.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The one source of cell geometry for both painting and tooltips, so what is hovered is what is
// drawn.
QList<QRectF> StreakStrip::cellRects() const {
    QList<QRectF> out;
    if (m_cells.isEmpty()) return out;
    const double n = double(m_cells.size());
    const double share = (width() - 4 * (n - 1)) / n;
    // The side is the smaller of the cell's share and the height, and the cell is centred in its
    // share. Thirty cells in 596 px get (596 - 116) / 30 = 16 px each; at a height of 10 the
    // squares are 10 px with 3 px free on either side.
    const double side = std::max(std::min(share, double(height())), 0.0);
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        out << QRectF(double(i) * (share + 4) + (share - side) / 2, (height() - side) / 2, side, side);
    return out;
}

// Asks for no width of its own, and for the height that suits 600 px: thirty cells give 484 / 30,
// rounded up to 17.
QSize StreakStrip::sizeHint() const { return {0, heightForWidth(600)}; }

int StreakStrip::heightForWidth(int width) const {
    if (m_cells.isEmpty()) return 0;
    const double n = double(m_cells.size());
    // Must use the same 4 px gap as cellRects(), or the cells no longer fill the height. Never
    // negative, even when the gaps alone are wider than the strip.
    return int(std::ceil(std::max((width - 4 * (n - 1)) / n, 0.0)));
}

bool StreakStrip::event(QEvent* e) {
    // One widget draws all the cells, so the help text is chosen at the moment the tooltip is due.
    // Setting it sends a change event back through this method, which is of another type and goes
    // straight to the base class.
    if (e->type() == QEvent::ToolTip) {
        const QPoint pos = static_cast<QHelpEvent*>(e)->pos();
        const QList<QRectF> rects = cellRects();
        for (qsizetype i = 0; i < rects.size(); ++i)
            if (rects[i].adjusted(-2, 0, 2, 0).contains(pos)) {
                // The base class shows whatever text is set, so it must be set first. Widening
                // each cell by 2 px per side shares the 4 px gap between its neighbours.
                setToolTip(m_cells[i].help);
                return QWidget::event(e);
            }
        // Over no cell the text is cleared; otherwise the last cell's help would show again.
        setToolTip(QString());
    }
    return QWidget::event(e);
}

void StreakStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> rects = cellRects();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        // Reset for each cell, because the border of today's cell changes both pen and brush.
        p.setPen(Qt::NoPen);
        p.setBrush(m_cells[i].fill);
        p.drawRoundedRect(rects[i], 4, 4);
        if (m_cells[i].today) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Look::white(0.55), 1.5));
            // Inset by half the 1.5 px pen, so the border stays within the cell's own square.
            p.drawRoundedRect(rects[i].adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        }
    }
}

StreakView::StreakView(const UsageFigures::Streak& s, QWidget* parent) : Panel(parent) {
    auto* c = column(this, 12, 16, 16);
    auto* header = row(8);
    header->addLayout(
        sectionTitle(QStringLiteral("flame.fill"), QStringLiteral("STREAK"), Look::named(NamedColor::Orange), this));
    header->addStretch(1);
    header->addWidget(secondary(s.countText, 13, QFont::DemiBold, this));
    c->addLayout(header);
    auto* stats = row(36);
    stats->addWidget(stat(QStringLiteral("CURRENT STREAK"), s.current, this));
    stats->addWidget(stat(QStringLiteral("LONGEST IN 30 DAYS"), s.longest, this));
    stats->addStretch(1);
    c->addLayout(stats);
    c->addWidget(new StreakStrip(s.cells, this));
    // Labels the strip's two ends. The cells run from the oldest day to the newest, so the first
    // day's label stands left and "Today" right.
    auto* axis = row(8);
    axis->addWidget(secondary(s.first, 13, QFont::DemiBold, this));
    axis->addStretch(1);
    axis->addWidget(secondary(QStringLiteral("Today"), 13, QFont::DemiBold, this));
    c->addLayout(axis);
}

} // namespace UsageViews
