#pragma once

#include "platform/files/Defaults.h"
#include "ui/SymbolButton.h"

// Adds one card to the home layout ("home.cards"): a teal plus while the card is not there, a
// grey check mark, not clickable, once it is.
class AddCardButton : public SymbolButton {
    Q_OBJECT
public:
    AddCardButton(const QString& cardID, QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    QString cardID() const { return m_id; }
    bool added() const;
    void add();

    static QString defaultCards() { return QStringLiteral("audio,weather,battery,system,network"); }
    // The stored list, split at "," with empty pieces dropped.
    static QStringList cards(const Defaults& store);

private:
    void refresh();
    QString m_id;
    Defaults& m_store;
};
