/*
 * Shows one stock as a row: a coloured tile, the symbol, a sparkline, price and change, and in the
 * full form an alert editor. The row keeps no quote of its own except the data behind the drawn
 * line; refresh reads the shared Stocks object and runs on its change signal, on hovering and
 * before the editor opens. Removing the stock and setting or clearing an alert go to Stocks, and
 * the display follows from there. Compact rows leave out the name, buttons, editor and background.
 */
#include "trackers/StockRow.h"

#include "core/Links.h"
#include "core/NamedColor.h"
#include "platform/base/MoneyFormat.h"
#include "platform/x11/PanelFocus.h"
#include "trackers/Stocks.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/TextBlock.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QColor green() { return NamedColors::color(NamedColor::Green); }
QColor red() { return NamedColors::color(NamedColor::Red); }
} // namespace

// --- TickerTile ---

TickerTile::TickerTile(const QString& symbol, int size, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_size(size) {
    setFixedSize(size, size);
    // Clicks fall through to the row, so a double click on the tile still opens the quote page.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A running hash kept within 0 to 359, so a symbol has the same colour each time. "AB" starts with
// 65 for A, then (65 * 31 + 66) % 360 = 2081 % 360 = 281. It walks whole code points, so a
// surrogate pair counts once.
int TickerTile::hue(const QString& symbol) {
    int h = 0;
    for (const char32_t c : symbol.toUcs4()) h = int((qint64(h) * 31 + c) % 360);
    return h;
}

// The hue is at most 359, which keeps the fraction below 1 and inside the range fromHsvF accepts.
QColor TickerTile::color() const { return QColor::fromHsvF(hue(m_symbol) / 360.0, 0.55, 0.55); }

void TickerTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawRoundedRect(QRectF(rect()), m_size * 0.28, m_size * 0.28);
    // An empty symbol gets a plain tile; reading its first character below would be out of range.
    if (m_symbol.isEmpty()) return;
    p.setPen(Qt::white);
    // Adding 0.5 before the cut to int rounds to the nearest size: a 24 px tile gives 10.8, so 11.
    // The minimum of 1 keeps the font size valid on tiny tiles.
    p.setFont(Look::font(std::max(1, int(m_size * 0.45 + 0.5)), QFont::Bold));
    // A character outside the basic plane takes two UTF-16 units, and taking one would draw half
    // of it.
    const QString first = m_symbol.left(m_symbol.at(0).isHighSurrogate() ? 2 : 1);
    p.drawText(rect(), Qt::AlignCenter, first);
}

// --- Sparkline ---

Sparkline::Sparkline(const QList<double>& points, double baseline, const QColor& color, int height, QWidget* parent)
    : QWidget(parent), m_points(points), m_baseline(baseline), m_color(color), m_height(height) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The range starts from the baseline, so the dashed line stays inside the widget even if the
// points all lie on one side of it. Larger values go up, towards 0: with points 10 and 14,
// baseline 12 and height 20, 14 lands at 0, 12 at 10 and 10 at 20.
double Sparkline::y(double value, const QList<double>& points, double baseline, double height) {
    double lo = baseline, hi = baseline;
    for (double v : points) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The floor avoids dividing by zero when all values are equal; such a line runs along the
    // bottom edge.
    const double span = std::max(hi - lo, 0.0001);
    return (1 - (value - lo) / span) * height;
}

void Sparkline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    QPen dashed(Look::withOpacity(Qt::white, 0.25), 1);
    // Dash lengths count in pen widths, so at width 1 this is 2 px on and 3 px off. The flat cap
    // keeps them so, as Qt's default square cap would lengthen each dash.
    dashed.setDashPattern({2, 3});
    dashed.setCapStyle(Qt::FlatCap);
    dashed.setJoinStyle(Qt::MiterJoin);
    p.setPen(dashed);
    // The baseline is drawn first, so the price line lies over it, and it shows even without
    // enough points for a line.
    const double base = y(m_baseline, m_points, m_baseline, h);
    p.drawLine(QPointF(0, base), QPointF(w, base));
    if (m_points.size() < 2) return; // one point draws nothing visible
    QPainterPath path;
    const qsizetype n = m_points.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Points are spaced evenly from edge to edge: three points on a width of 100 sit at 0, 50
        // and 100.
        const QPointF at(w * double(i) / double(std::max<qsizetype>(n - 1, 1)),
                         y(m_points[i], m_points, m_baseline, h));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    QPen line(m_color, 1.5);
    line.setCapStyle(Qt::FlatCap);
    line.setJoinStyle(Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// --- StockRow ---

StockRow::StockRow(const QString& symbol, bool compact, Stocks& stocks, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_compact(compact), m_stocks(stocks) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, compact ? 4 : 8, 10, compact ? 4 : 8);
    m_layout->setSpacing(6);
    auto* main = new QHBoxLayout;
    main->setSpacing(10);
    main->addWidget(new TickerTile(symbol, compact ? 24 : 30, this), 0, Qt::AlignVCenter);

    auto* names = new QWidget(this);
    // Names and prices have fixed widths so the columns line up from row to row and the sparkline
    // takes the rest.
    names->setFixedWidth(compact ? 60 : 150);
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(1);
    auto* title = new QLabel(symbol, names);
    title->setFont(Look::font(compact ? 12 : 13, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: white"));
    nameColumn->addWidget(title);
    if (!compact) {
        m_name = new TextBlock(QString(), 11, QFont::Normal, Look::secondaryText(), names);
        nameColumn->addWidget(m_name);
    }
    main->addWidget(names, 0, Qt::AlignVCenter);

    // The slot stays in the layout when there is no sparkline, which keeps the prices at the right
    // edge.
    m_lineSlot = new QWidget(this);
    m_lineSlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* slot = new QHBoxLayout(m_lineSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    main->addWidget(m_lineSlot, 1, Qt::AlignVCenter);

    auto* prices = new QWidget(this);
    prices->setFixedWidth(compact ? 80 : 96);
    auto* priceColumn = new QVBoxLayout(prices);
    priceColumn->setContentsMargins(0, 0, 0, 0);
    priceColumn->setSpacing(2);
    m_price = new QLabel(prices);
    QFont priceFont = Look::font(compact ? 12 : 13, QFont::DemiBold);
    priceFont.setStyleHint(QFont::Monospace);
    m_price->setFont(priceFont);
    m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    priceColumn->addWidget(m_price, 0, Qt::AlignRight);
    m_change = new QLabel(prices);
    m_change->setFont(Look::font(10, QFont::DemiBold));
    priceColumn->addWidget(m_change, 0, Qt::AlignRight);
    main->addWidget(prices, 0, Qt::AlignVCenter);

    // These widgets exist only in full rows, so methods that also run for compact ones must test
    // the pointers first.
    if (!compact) {
        m_bell = new SymbolButton(QStringLiteral("bell"), 14, QSize(22, 22), this);
        m_bell->setToolTip(QStringLiteral("Price alert"));
        connect(m_bell, &QAbstractButton::clicked, this, &StockRow::toggleEditor);
        main->addWidget(m_bell, 0, Qt::AlignVCenter);
        m_remove = new SymbolButton(QStringLiteral("xmark.circle.fill"), 14, QSize(22, 22), this);
        m_remove->setToolTip(QStringLiteral("Remove ") + symbol);
        connect(m_remove, &QAbstractButton::clicked, this, [this] { m_stocks.remove(m_symbol); });
        main->addWidget(m_remove, 0, Qt::AlignVCenter);

        m_editor = new QWidget(this);
        auto* editor = new QHBoxLayout(m_editor);
        editor->setContentsMargins(0, 0, 0, 0);
        editor->setSpacing(8);
        auto* ask = new QLabel(QStringLiteral("Tell me when ") + symbol + QStringLiteral(" crosses"), m_editor);
        ask->setFont(Look::font(11));
        ask->setStyleSheet(QStringLiteral("color: %1").arg(Look::secondaryText().name(QColor::HexArgb)));
        editor->addWidget(ask);
        m_target = new QLineEdit(m_editor);
        m_target->setPlaceholderText(QStringLiteral("Price"));
        m_target->setFixedWidth(90);
        connect(m_target, &QLineEdit::returnPressed, this, &StockRow::save);
        editor->addWidget(m_target);
        auto* set = new IslandButton(QStringLiteral("Set"), green(), m_editor);
        connect(set, &QAbstractButton::clicked, this, &StockRow::save);
        editor->addWidget(set);
        m_clear = new IslandButton(QStringLiteral("Clear"), Look::withOpacity(Qt::white, 0.13), m_editor);
        // An empty optional means no alert. The editor closes at once, without waiting for the
        // change signal.
        connect(m_clear, &QAbstractButton::clicked, this, [this] {
            m_stocks.setAlert(m_symbol, std::nullopt);
            m_editor->hide();
        });
        editor->addWidget(m_clear);
        editor->addStretch(1);
        m_editor->hide();
    }
    m_layout->addLayout(main);
    if (m_editor) m_layout->addWidget(m_editor);
    connect(&m_stocks, &Stocks::changed, this, &StockRow::refresh);
    refresh();
}

// Zero counts as a gain and gets the plus, matching the colour choice in refresh. A negative
// change gets no sign added here.
QString StockRow::changeText(double change, const QString& locale) {
    return (change >= 0 ? QStringLiteral("+") : QString()) + MoneyFormat::percent(change, 2, locale);
}

// Commas are dropped as thousands separators, so "1,234.5" reads as 1234.5, and "1,5" reads as 15.
// Text that is empty or not a number gives no value.
std::optional<double> StockRow::readTarget(QString text) {
    text.remove(u',');
    bool ok = false;
    const double v = text.toDouble(&ok); // "." as the point, an optional sign and exponent
    if (!ok || !std::isfinite(v) || text.contains(u' ')) return std::nullopt;
    return v;
}

QString StockRow::priceText() const { return m_price->text(); }
QString StockRow::changeText() const { return m_change->text(); }

void StockRow::refresh() {
    const auto it = m_stocks.quotes().constFind(m_symbol);
    const bool has = it != m_stocks.quotes().cend();
    // Without a quote the row counts as up, so the empty change label gets the green tint.
    const bool up = !has || it->change() >= 0;
    if (m_name) m_name->setText(has ? it->name : QString());
    m_price->setText(has ? Stocks::money(it->price, it->currency) : QStringLiteral("—"));
    m_price->setStyleSheet(QStringLiteral("color: white"));
    m_change->setText(has ? changeText(it->change()) : QString());
    const QColor tint = Look::withOpacity(up ? green() : red(), 0.25);
    m_change->setStyleSheet(QStringLiteral("color: white; background: rgba(%1,%2,%3,%4); border-radius: 7px; "
                                           "padding: 1px 5px;")
                                .arg(tint.red())
                                .arg(tint.green())
                                .arg(tint.blue())
                                .arg(tint.alphaF()));

    // The line only when there are points to draw, and made again only when they change.
    const std::optional<std::pair<QList<double>, double>> lineOf =
        has && !it->points.isEmpty() ? std::optional(std::make_pair(it->points, it->previous)) : std::nullopt;
    // refresh also runs whenever the pointer enters or leaves, so the sparkline is rebuilt only
    // for new points or a new previous price. m_drawn marks the first pass as done, also when that
    // pass had no line to draw.
    if (!m_drawn || lineOf != m_lineOf) {
        // Deleting the widget also takes it out of the slot's layout. The pointer is cleared right
        // after, since the next rebuild deletes whatever it holds and there may be no new line.
        delete m_line;
        m_line = nullptr;
        if (lineOf) {
            m_line = new Sparkline(it->points, it->previous, up ? green() : red(), m_compact ? 18 : 26, m_lineSlot);
            m_lineSlot->layout()->addWidget(m_line);
        }
        m_lineOf = lineOf;
        m_drawn = true;
    }
    // The bell and the Clear button are created together, so one test covers both.
    if (m_bell) {
        const bool alert = m_stocks.alert(m_symbol).has_value();
        m_bell->setSymbol(alert ? QStringLiteral("bell.fill") : QStringLiteral("bell"));
        m_bell->setColor(alert ? NamedColors::color(NamedColor::Yellow) : Look::secondaryText());
        m_clear->setVisible(alert);
    }
    // The button fades to full transparency instead of being hidden, so it keeps its place and the
    // row doesn't shift on hovering.
    if (m_remove) m_remove->setColor(Look::withOpacity(Look::secondaryText(), m_hovering ? 1 : 0));
}

void StockRow::toggleEditor() {
    if (!m_editor) return;
    // Asks about the editor relative to the row, so a second click on the bell closes it without
    // saving.
    if (m_editor->isVisibleTo(this)) {
        m_editor->hide();
        return;
    }
    const auto price = m_stocks.alert(m_symbol);
    // Whole prices get ".0", so 150 shows as "150.0" and 12.5 as "12.5". Fifteen significant
    // digits leave out the rounding noise of a binary double.
    m_target->setText(price ? QString::number(*price, 'g', 15) + (*price == std::floor(*price) ? ".0" : "")
                            : QString());
    // Brings the Clear button in line with the current alert before the editor appears.
    refresh();
    m_editor->show();
    // The bell opens the editor to type a price: the field takes the keyboard, the panel's window
    // first (opened by hovering, it does not have it).
    if (PanelFocus* focus = PanelFocus::current()) focus->makeKey();
    m_target->setFocus(Qt::OtherFocusReason);
    // With the old price selected, typing replaces it.
    m_target->selectAll();
}

void StockRow::save() {
    // Compact rows have no target field.
    if (!m_target) return;
    const auto price = readTarget(m_target->text());
    if (!price) return; // the editor stays open
    // Storing the alert makes no display change here; the bell is redrawn by refresh when Stocks
    // reports a change.
    m_stocks.setAlert(m_symbol, *price);
    m_editor->hide();
}

void StockRow::openPage() {
    const QUrl page = m_stocks.quotePage(m_symbol);
    // An invalid address opens nothing. The fully encoded form keeps special characters
    // percent-encoded on the way to the opener.
    if (page.isValid()) Links::open(page.toString(QUrl::FullyEncoded));
}

void StockRow::paintEvent(QPaintEvent*) {
    if (m_compact) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::withOpacity(Qt::white, 0.06));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

void StockRow::enterEvent(QEnterEvent* event) {
    // The flag has to change before refresh, which reads it to show or fade the remove button.
    m_hovering = true;
    refresh();
    QWidget::enterEvent(event);
}

void StockRow::leaveEvent(QEvent* event) {
    m_hovering = false;
    refresh();
    QWidget::leaveEvent(event);
}

void StockRow::mouseDoubleClickEvent(QMouseEvent* event) {
    openPage();
    QWidget::mouseDoubleClickEvent(event);
}

// Compact rows have no remove button, so this menu is their way to remove a stock. exec blocks
// until the menu closes, which lets it live on the stack.
void StockRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Open in Yahoo Finance"), this, &StockRow::openPage);
    menu.addAction(QStringLiteral("Remove ") + m_symbol, this, [this] { m_stocks.remove(m_symbol); });
    menu.exec(event->globalPos());
}
