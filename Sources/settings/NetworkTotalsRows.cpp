/*
 * Shows one row per period, filled through a Source whose two callbacks may each be empty. The
 * constructor builds the rows, fills them once and then registers update() with the watch
 * callback; showEvent() fills them again.
 */
#include "settings/NetworkTotalsRows.h"

#include "core/ByteCount.h"
#include "settings/SettingsDivider.h"
#include "settings/SimpleRow.h"
#include "ui/TextBlock.h"

#include <QVBoxLayout>

namespace {
constexpr int kDividerInset = 52;
}

const QStringList& NetworkTotalsRows::periods() {
    // Each string is both a row's title and the argument passed to the totals callback, so
    // rewording one also changes what the source is asked for.
    static const QStringList list{"Today", "This Week", "This Month", "This Year"};
    return list;
}

QString NetworkTotalsRows::text(const Totals& t) {
    return ByteCount::decimal(t.down) + QStringLiteral(" down · ") + ByteCount::decimal(t.up) + QStringLiteral(" up");
}

NetworkTotalsRows::NetworkTotalsRows(Source source, QWidget* parent) : QWidget(parent), m_source(std::move(source)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const QString& period : periods()) {
        auto* row = new SimpleRow("arrow.up.arrow.down", NamedColor::Blue, period, QString(), QString(), this);
        m_rows << row;
        layout->addWidget(row);
        layout->addWidget(new SettingsDivider(Qt::Horizontal, kDividerInset, this));
    }
    update();
    if (m_source.watch) m_source.watch(this, [this] { update(); });
}

// Hides QWidget::update(): it rewrites the value texts instead of scheduling a repaint. Rows and
// periods are paired by index, and without a totals callback the rows show zero bytes.
void NetworkTotalsRows::update() {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->value()->setText(text(m_source.totals ? m_source.totals(periods()[i]) : Totals{}));
}

void NetworkTotalsRows::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    update();
}
