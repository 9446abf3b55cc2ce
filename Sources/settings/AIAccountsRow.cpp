/*
 * Builds a heading and one line per provider, then refreshes the state texts from the same source
 * whenever the row is painted. The lines are laid out once, in the constructor; later reads change
 * just the state labels.
 */
#include "settings/AIAccountsRow.h"

#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AIAccountsRow::AIAccountsRow(Source source, QWidget* parent) : QWidget(parent), m_source(std::move(source)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(SettingsLook::label(QStringLiteral("Accounts on This Computer"), 12, QFont::DemiBold,
                                          Look::secondaryText(), this));
    // An empty source gives the heading alone, since calling an empty std::function would throw.
    const QList<Provider> providers = m_source ? m_source() : QList<Provider>{};
    for (const Provider& p : providers) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new SymbolView(p.icon, 14, Look::primaryText(), QSize(18, 18), this));
        auto* name = SettingsLook::label(p.name, 13, QFont::DemiBold, Look::primaryText(), this);
        auto* state = SettingsLook::label(stateText(p.installed), 11, QFont::Normal, Look::secondaryText(), this);
        line->addWidget(name);
        line->addWidget(state);
        line->addStretch(1);
        column->addLayout(line);
        // Both lists grow together, so one index means the same provider in each; lines() and
        // read() depend on that.
        m_names << name;
        m_states << state;
    }
}

QString AIAccountsRow::stateText(bool installed) {
    return installed ? QStringLiteral("Local logs") : QStringLiteral("Not found");
}

QStringList AIAccountsRow::lines() const {
    QStringList out;
    for (qsizetype i = 0; i < m_names.size(); ++i) out << m_names[i]->text() + ": " + m_states[i]->text();
    return out;
}

void AIAccountsRow::read() {
    if (!m_source) return;
    const QList<Provider> providers = m_source();
    // States are matched by position, so the source must keep its order. Providers beyond the
    // lines built are ignored, and lines without a provider keep their last state.
    for (qsizetype i = 0; i < std::min(providers.size(), m_states.size()); ++i) {
        const QString state = stateText(providers[i].installed);
        // Setting the same text again draws nothing new, so this settles after one pass.
        if (m_states[i]->text() != state) m_states[i]->setText(state);
    }
}

void AIAccountsRow::paintEvent(QPaintEvent* event) {
    // Runs before the base class paints, so changed labels are up to date as early as possible.
    read();
    QWidget::paintEvent(event);
}
