/*
 * Lists up to kRows stocks with name, sparkline, price and the day's change, or a placeholder when
 * there are no symbols. The constructor subscribes render() to the feed and calls it once; each
 * render deletes what the layout holds and builds new rows from one reading. A row is filled
 * entirely in its constructor and never updated. The static helpers of StocksWidget turn an
 * optional quote into trend, price and change, so a symbol without a quote still gets a row.
 * Showing the widget asks the feed to refresh old quotes.
 */
#include "widgets/StocksWidget.h"

#include "platform/base/MoneyFormat.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "widgets/DesktopWidget.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// The day's change on a rounded patch of the trend colour.
class StockBadge : public QWidget {
public:
    StockBadge(const QString& text, const QColor& fill, QWidget* parent) : QWidget(parent), m_text(text), m_fill(fill) {
        // Has to come before sizeHint(), which measures the text in the widget's current font. The
        // text never changes afterwards, so the size can be fixed once.
        setFont(Look::font(11, QFont::DemiBold));
        setFixedSize(sizeHint());
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override {
        const QFontMetricsF m(font());
        // Rounding up keeps fractional text widths from being clipped; the additions leave 6
        // pixels at each side and 2 above and below.
        return {int(std::ceil(m.horizontalAdvance(m_text))) + 12, int(std::ceil(m.height())) + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
        p.setFont(font());
        p.setPen(Qt::white);
        Look::drawTabular(p, QRectF(rect()), m_text);
    }

private:
    QString m_text;
    QColor m_fill;
};

namespace {

QColor trendColor(bool up) { return Look::named(up ? NamedColor::Green : NamedColor::Red); }

// Right-aligned text with its digits in equal cells, so prices line up as they change.
class TabularLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        // This replaces QLabel's own painting, so the colour has to be read from the palette,
        // where the row sets it to white.
        p.setPen(palette().color(QPalette::WindowText));
        Look::drawTabular(p, QRectF(rect()), text(), Qt::AlignRight);
    }
};

} // namespace

StockWidgetRow::StockWidgetRow(const QString& symbol, const std::optional<StocksFeed::Quote>& quote,
                               const StocksFeed& feed, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_trend(trendColor(StocksWidget::up(quote))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto* names = new QWidget(this);
    names->setFixedWidth(96);
    auto* n = new QVBoxLayout(names);
    n->setContentsMargins(0, 0, 0, 0);
    n->setSpacing(0);
    n->addStretch(1);
    QLabel* sym = widgetLabel(Look::font(14, QFont::Bold), Qt::white, names);
    sym->setText(symbol);
    n->addWidget(sym);
    m_name = widgetLabel(Look::font(10), Look::secondaryText(), names);
    // With the Ignored policy the label's text width makes no demand on the layout, so a long
    // company name cannot push against the fixed 96 pixels.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QString name = quote ? quote->name : QString();
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, 96));
    // Holds the full name even when the label shows it shortened; nameText() reads it back from
    // here.
    m_name->setToolTip(name);
    n->addWidget(m_name);
    n->addStretch(1);
    row->addWidget(names);

    // A chart needs a quote, at least one point and a feed that can make one. Otherwise m_chart is
    // not set here and a stretch takes its place, so the figures stay at the right edge.
    if (quote && !quote->points.isEmpty() && feed.sparkline) {
        m_chart = feed.sparkline(quote->points, quote->previous, m_trend, 24, this);
        m_chart->setFixedHeight(24);
        m_chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(m_chart, 1, Qt::AlignVCenter);
    } else {
        row->addStretch(1);
    }

    m_figures = new QWidget(this);
    // The same width in each row lines up the prices and gives the charts equal room.
    m_figures->setFixedWidth(84);
    auto* f = new QVBoxLayout(m_figures);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(2);
    f->addStretch(1);
    m_price = new TabularLabel(m_figures);
    m_price->setFont(Look::font(13, QFont::DemiBold));
    QPalette p = m_price->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    m_price->setPalette(p);
    m_price->setText(StocksWidget::priceText(quote));
    m_price->setFixedHeight(m_price->fontMetrics().height());
    f->addWidget(m_price);
    m_badge = new StockBadge(StocksWidget::changeText(quote, QLocale().name()), m_trend, m_figures);
    f->addWidget(m_badge, 0, Qt::AlignRight);
    f->addStretch(1);
    row->addWidget(m_figures);
}

QString StockWidgetRow::nameText() const { return m_name->toolTip(); }
QString StockWidgetRow::priceText() const { return m_price->text(); }
QString StockWidgetRow::changeText() const { return m_badge->text(); }

StocksWidget::StocksWidget(StocksFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(16, 10, 16, 10);
    m_layout->setSpacing(4);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

bool StocksWidget::up(const std::optional<StocksFeed::Quote>& q) {
    // Without a quote or a positive previous price there is nothing to compare with, so the trend
    // counts as up. Written as a negation, the test also catches a previous price of NaN.
    if (!q || !(q->previous > 0)) return true;
    // An unchanged price is up too. From 200 to 190 the ratio is -10 / 200 = -0.05, which is down
    // and makes the row red.
    return (q->price - q->previous) / q->previous >= 0;
}

QString StocksWidget::changeText(const std::optional<StocksFeed::Quote>& q, const QString& locale) {
    if (!q) return {};
    // Uses the same ratio as up(), so sign and colour agree. A previous price of zero gives 0
    // instead of a division by zero. Only the plus is added here: 200 to 210 passes 0.05 on and
    // puts "+" in front.
    const double p = q->previous > 0 ? (q->price - q->previous) / q->previous : 0;
    return (p >= 0 ? QStringLiteral("+") : QString()) + MoneyFormat::percent(p, 2, locale);
}

QString StocksWidget::priceText(const std::optional<StocksFeed::Quote>& q, const QLocale& locale) {
    return q ? locale.toString(q->price, 'f', 2) : QStringLiteral("—");
}

void StocksWidget::render() {
    const StocksFeed::Reading r = m_feed.read ? m_feed.read() : StocksFeed::Reading{};
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is reached through the item.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    // The old placeholder was deleted in the loop above, so the pointer must not outlive it. It
    // stays null while rows are shown.
    m_placeholder = nullptr;
    if (r.symbols.isEmpty()) {
        m_placeholder = new Placeholder(QStringLiteral("chart.line.uptrend.xyaxis"),
                                        QStringLiteral("Add stocks in the Stocks tab"), this);
        m_layout->addWidget(m_placeholder, 1);
        m_placeholder->show();
        return;
    }
    for (const QString& symbol : r.symbols.mid(0, kRows)) {
        // A symbol may be listed before its quote has arrived; it then gets an empty optional, and
        // its price reads as a dash.
        const auto it = r.quotes.constFind(symbol);
        const std::optional<StocksFeed::Quote> quote =
            it == r.quotes.cend() ? std::nullopt : std::optional<StocksFeed::Quote>(*it);
        auto* row = new StockWidgetRow(symbol, quote, m_feed, this);
        // Equal stretch shares the height evenly, so fewer rows become taller ones.
        m_layout->addWidget(row, 1);
        row->show();
        m_rows << row;
    }
}

void StocksWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // kMaxAge tells the feed how old quotes may be; new ones reach the rows through the subscribed
    // render().
    if (m_feed.refreshIfStale) m_feed.refreshIfStale(kMaxAge);
}

void StocksWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), Qt::black);
}
