/*
 * Serves as either of two widgets, chosen by the search flag: a field that adds a stock symbol, or
 * the list of symbols with Remove buttons. The two meet in the store, under one key holding
 * comma-separated text. submit and removeSymbol rewrite that text, and the list hears of it
 * through Defaults::changed and rebuilds its rows.
 */
#include "settings/StocksRows.h"

#include "platform/files/Defaults.h"
#include "settings/RowHeader.h"
#include "settings/SettingsLook.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextBlock.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kKey = QStringLiteral("stocks.symbols");

// Trims both ends and leaves blanks inside the text alone.
QString trimmedOfBlanks(QString s) {
    // Spaces and tabs only: a line break is no blank here.
    while (!s.isEmpty() && (s.front() == u' ' || s.front() == u'\t')) s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == u' ' || s.back() == u'\t')) s.chop(1);
    return s;
}
} // namespace

StocksRows::StocksRows(bool search, Defaults& defaults, QWidget* parent)
    : QWidget(parent), m_search(search), m_defaults(defaults), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (m_search) {
        auto* holder = new QWidget(this);
        auto* inset = new QVBoxLayout(holder);
        inset->setContentsMargins(SettingsLook::rowPadding());
        m_field = new QLineEdit(holder);
        m_field->setPlaceholderText(QStringLiteral("Apple"));
        m_field->setFixedWidth(150);
        m_field->setFont(Look::font(13));
        m_field->setPalette(SettingsLook::palette());
        connect(m_field, &QLineEdit::returnPressed, this, &StocksRows::submit);
        const Row row = makeRow(QStringLiteral("magnifyingglass"), NamedColor::Green, QStringLiteral("Search"),
                                QStringLiteral("By ticker — AAPL, MSFT, BTC-USD"), QString(), RowKind::info());
        inset->addWidget(new RowHeader(row, false, m_field, holder));
        m_layout->addWidget(holder);
        // The field variant stops here and does not listen to the store; a rebuild would take its
        // own field out of the layout.
        return;
    }
    connect(&m_defaults, &Defaults::changed, this, [this](const QString& key) {
        if (key == kKey) rebuild();
    });
    rebuild();
}

// A symbol already listed moves to the front instead of appearing twice: "msft" added to AAPL,
// MSFT gives MSFT, AAPL. A blank query returns the list unchanged.
QStringList StocksRows::added(const QStringList& symbols, const QString& query) {
    const QString symbol = trimmedOfBlanks(query.toUpper());
    if (symbol.isEmpty()) return symbols;
    QStringList out = symbols;
    out.removeAll(symbol);
    out.prepend(symbol);
    return out;
}

void StocksRows::submit() {
    if (!m_field) return;
    const QStringList before = m_defaults.commaList(kKey);
    const QStringList after = added(before, m_field->text());
    // Comparing the two lists would not do: entering the symbol that is already first also leaves
    // the list equal, yet there the field should be cleared.
    if (trimmedOfBlanks(m_field->text().toUpper()).isEmpty()) return; // the field keeps its text
    m_defaults.set(kKey, after.join(u','));
    m_field->clear();
}

// Takes out every copy of the symbol. Removing the last one stores an empty text, which rebuild
// shows as the placeholder.
void StocksRows::removeSymbol(const QString& symbol) {
    QStringList list = m_defaults.commaList(kKey);
    list.removeAll(symbol);
    m_defaults.set(kKey, list.join(u','));
}

void StocksRows::rebuild() {
    // The old rows go once the click that changed the list is over.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once, because deleteLater leaves the row alive until control is back in
            // the event loop.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the layout item to the caller, and deleting the item does not delete its
        // widget.
        delete item;
    }
    m_shown = m_defaults.commaList(kKey);
    // The stored text itself decides, not the list made from it; a missing key counts as empty.
    m_placeholder = m_defaults.stringOr(kKey, QString()).isEmpty();
    if (m_placeholder) {
        m_shown.clear();
        auto* box = new QWidget(this);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(20, 20, 20, 20);
        stack->setSpacing(8);
        stack->addWidget(
            new SymbolView(QStringLiteral("chart.line.uptrend.xyaxis"), 22, Look::secondaryText(), QSize(26, 26), box),
            0, Qt::AlignHCenter);
        auto* text = new TextBlock(QStringLiteral("Keep an eye on the companies that matter to you."), 12,
                                   QFont::Normal, Look::secondaryText(), box);
        stack->addWidget(text, 0, Qt::AlignHCenter);
        m_layout->addWidget(box);
        return;
    }
    for (const QString& symbol : m_shown) {
        auto* holder = new QWidget(this);
        auto* inset = new QVBoxLayout(holder);
        inset->setContentsMargins(SettingsLook::rowPadding());
        auto* remove = new IslandButton(QStringLiteral("Remove"), holder);
        // The symbol is captured by value, since the loop's reference points into m_shown, which
        // the next rebuild replaces.
        connect(remove, &QAbstractButton::clicked, this, [this, symbol] { removeSymbol(symbol); });
        const Row row = makeRow(QStringLiteral("chart.xyaxis.line"), NamedColor::Green, symbol, QString(), QString(),
                                RowKind::info());
        inset->addWidget(new RowHeader(row, false, remove, holder));
        m_layout->addWidget(holder);
    }
}
