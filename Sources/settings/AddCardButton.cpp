/*
 * Shows and changes whether one card is in the stored, comma-separated list. The store is the only
 * state: a click writes the list, and the watch on its key then calls refresh(), so changes made
 * elsewhere show here too.
 */
#include "settings/AddCardButton.h"

#include "core/NamedColor.h"
#include "platform/files/SettingsWatch.h"
#include "ui/Look.h"

namespace {
const QString kCards = QStringLiteral("home.cards");
}

QStringList AddCardButton::cards(const Defaults& store) {
    return store.stringOr(kCards, defaultCards()).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

AddCardButton::AddCardButton(const QString& cardID, QWidget* parent, Defaults& store)
    : SymbolButton(QStringLiteral("plus.circle.fill"), 18, QSize(24, 24), parent), m_id(cardID), m_store(store) {
    connect(this, &QAbstractButton::clicked, this, &AddCardButton::add);
    watchSettings(
        this, {kCards}, [this] { refresh(); }, m_store);
    refresh();
}

bool AddCardButton::added() const { return cards(m_store).contains(m_id); }

void AddCardButton::add() {
    QStringList list = cards(m_store);
    // add() is public and can be called while the button is disabled, so this check keeps a card
    // from being listed twice.
    if (list.contains(m_id)) return;
    list.append(m_id);
    // The whole list is written back. With nothing stored yet, adding "clock" stores
    // "audio,weather,battery,system,network,clock".
    m_store.set(kCards, list.join(QLatin1Char(',')));
}

void AddCardButton::refresh() {
    const bool in = added();
    setSymbol(in ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("plus.circle.fill"));
    setColor(in ? Look::secondaryText() : NamedColors::color(NamedColor::Teal));
    setToolTip(in ? QStringLiteral("On the home tab") : QStringLiteral("Add to the home tab"));
    setEnabled(!in);
}
