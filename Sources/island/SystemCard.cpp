/*
 * Fills a card with three load rows and a temperature line, and copies the model's figures into
 * the rows on each change signal. Rows are found by position, so the table in the constructor and
 * the writes in refresh() must keep the same order.
 */
#include "island/SystemCard.h"

#include "island/TempLine.h"
#include "monitors/SystemStats.h"
#include "ui/Look.h"
#include "ui/StatRow.h"

#include <QVBoxLayout>

SystemCard::SystemCard(SystemStats& s, std::function<void()> headerAction, QWidget* parent)
    : Card(QStringLiteral("System"), QStringLiteral("gauge.with.dots.needle.50percent"), std::move(headerAction),
           Content::Fill, parent),
      m_s(s) {
    // Takes up the spare height above the rows, which pushes them to the bottom.
    content()->addStretch(1);
    const std::pair<const char*, NamedColor> levels[] = {
        {"CPU", NamedColor::Orange}, {"Memory", NamedColor::Purple}, {"GPU", NamedColor::Cyan}};
    for (const auto& [name, color] : levels) {
        auto* row = new StatRow(QLatin1String(name), 0.0, Look::named(color), this);
        content()->addWidget(row);
        m_rows << row;
    }
    content()->addSpacing(2);
    content()->addWidget(new TempLine(m_s, this));
    connect(&m_s, &SystemStats::changed, this, &SystemCard::refresh);
    refresh();
}

QStringList SystemCard::percents() const {
    QStringList out;
    for (const StatRow* row : m_rows) out << row->percent();
    return out;
}

void SystemCard::refresh() {
    m_rows[0]->setValue(m_s.cpu());
    m_rows[1]->setValue(m_s.memory());
    // Without a GPU figure the row gets no value, as 0 would read as idle.
    m_rows[2]->setValue(m_s.hasGPU() ? std::optional(m_s.gpu()) : std::nullopt);
}
