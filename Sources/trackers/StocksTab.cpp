/*
 * Joins a delayed symbol search with the list of watched symbols. Typing restarts a timer, its
 * timeout asks Stocks, and the hits land in m_matches, from which rebuildHits() makes the buttons.
 * Picking a hit or pressing Return goes through add(), which changes the watch list and resets the
 * search. The rows are rebuilt from the settings' change signal, and rebuildRows() also chooses
 * between the list and the placeholder, which depends on both the symbols and the hits.
 */
#include "trackers/StocksTab.h"

#include "core/NamedColor.h"
#include "platform/files/Defaults.h"
#include "trackers/StockRow.h"
#include "ui/IslandRowButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The search row's rounded field.
class SearchBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::withOpacity(Qt::white, 0.08));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// Empties a layout for refilling. Deletion is deferred because this can run inside the click of a
// button that sits in the layout; hiding takes effect at once.
void clear(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace

StocksTab::StocksTab(QWidget* parent) : StocksTab(Stocks::shared(), parent) {}

StocksTab::StocksTab(Stocks& stocks, QWidget* parent) : QWidget(parent), m_stocks(stocks) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* box = new SearchBox(this);
    box->setFixedHeight(30);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 13, Look::secondaryText(), QSize(16, 16), box));
    m_field = new QLineEdit(box);
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("Add a stock — Apple, TSLA, BTC-USD"));
    m_field->setFont(Look::font(13));
    m_field->setStyleSheet(QStringLiteral("background: transparent; color: white;"));
    row->addWidget(m_field, 1);
    column->addWidget(box);

    m_hitsBox = new QWidget;
    m_hits = new QVBoxLayout(m_hitsBox);
    m_hits->setContentsMargins(0, 0, 0, 0);
    m_hits->setSpacing(2);
    m_hitsScroll = islandScrollArea(m_hitsBox, this);
    m_hitsScroll->setMaximumHeight(150);
    m_hitsScroll->hide();
    column->addWidget(m_hitsScroll);

    auto* rowsBox = new QWidget;
    m_rows = new QVBoxLayout(rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    // The stretch keeps a few rows at the top instead of spread over the height. clear() removes
    // it too, so rebuildRows() adds it again.
    m_rows->addStretch(1);
    m_rowsScroll = islandScrollArea(rowsBox, this);
    column->addWidget(m_rowsScroll, 1);
    m_empty = new Placeholder(
        QStringLiteral("chart.line.uptrend.xyaxis"),
        QStringLiteral("Keep an eye on the companies that matter to you.\nSearch above to add one."), this);
    // Has the same stretch as the row list; rebuildRows() shows one of the two at a time.
    column->addWidget(m_empty, 1);

    // Each keystroke restarts the single shot, so a search goes out once typing has paused for
    // kDebounceMs.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &StocksTab::search);
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_debounce.start(); });
    connect(m_field, &QLineEdit::returnPressed, this, &StocksTab::submit);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String("stocks.symbols")) rebuildRows();
    });
    // The first build has to be made by hand, as the signal reports later changes.
    rebuildRows();
}

void StocksTab::showEvent(QShowEvent* event) {
    m_stocks.refreshIfStale(30);
    QWidget::showEvent(event);
}

void StocksTab::search() {
    const QString query = m_field->text();
    if (query.isEmpty()) {
        // The older search's answer, if any, is outdated by this one too.
        m_stocks.search(QString(), this, [](const QList<Stocks::Match>&) {});
        m_matches.clear();
        rebuildHits();
        return;
    }
    // Hits replace the old ones even when empty, so a failed search clears the list.
    m_stocks.search(query, this, [this](const QList<Stocks::Match>& hits) {
        m_matches = hits;
        rebuildHits();
    });
}

void StocksTab::submit() {
    if (!m_matches.isEmpty())
        add(m_matches.first().symbol);
    else if (!m_field->text().isEmpty())
        add(m_field->text());
}

void StocksTab::addMatch(const Stocks::Match& match) { add(match.symbol); }

// Symbol may refer into m_matches, as it does when submit() passes the first hit, so it is used
// before the matches are cleared.
void StocksTab::add(const QString& symbol) {
    m_stocks.add(symbol);
    m_debounce.stop();
    // Outdates a search still under way, whose answer would otherwise bring the hits back after
    // the reset.
    m_stocks.search(QString(), this, [](const QList<Stocks::Match>&) {});
    m_field->clear();
    m_debounce.stop(); // clearing the field is no new search
    m_matches.clear();
    rebuildHits();
}

void StocksTab::rebuildHits() {
    clear(m_hits);
    for (const Stocks::Match& match : m_matches) {
        auto* button = new IslandRowButton(m_hitsBox);
        auto* line = new QHBoxLayout(button);
        line->setContentsMargins(10, 5, 10, 5);
        line->setSpacing(8);
        auto* symbol = new TextLine(match.symbol, 12, QFont::DemiBold, Qt::white, button);
        symbol->setFixedWidth(90);
        line->addWidget(symbol);
        line->addWidget(new TextLine(match.name, 12, QFont::Normal, Qt::white, button), 1);
        line->addWidget(new TextLine(match.kind, 10, QFont::Normal, Look::secondaryText(), button));
        line->addWidget(new SymbolView(QStringLiteral("plus.circle.fill"), 13, NamedColors::color(NamedColor::Green),
                                       QSize(16, 16), button));
        // The match is captured by value because add() clears m_matches while this handler runs.
        connect(button, &IslandRowButton::clicked, this, [this, match] { addMatch(match); });
        m_hits->addWidget(button);
    }
    m_hitsScroll->setVisible(!m_matches.isEmpty());
    // Hits count towards showing the list, so the choice between list and placeholder is made
    // again here.
    rebuildRows();
}

void StocksTab::rebuildRows() {
    const QStringList symbols = m_stocks.symbols();
    // With nothing watched but hits on screen, the placeholder stays away.
    const bool list = !symbols.isEmpty() || !m_matches.isEmpty();
    m_rowsScroll->setVisible(list);
    m_empty->setVisible(!list);
    // Unchanged symbols keep their row widgets, and with them an open alert editor, while hits
    // come and go. On a first run with an empty list this also returns, leaving the constructor's
    // stretch in place.
    if (symbols == m_shown) return;
    m_shown = symbols;
    clear(m_rows);
    for (const QString& symbol : symbols) m_rows->addWidget(new StockRow(symbol, false, m_stocks));
    m_rows->addStretch(1);
}

QStringList StocksTab::rowSymbols() const { return m_shown; }

// Asks for the widget's own hidden flag, so the answer holds even while the tab itself is not on
// screen.
bool StocksTab::showsEmptyState() const { return !m_empty->isHidden(); }
