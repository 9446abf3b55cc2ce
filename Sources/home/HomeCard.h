#pragma once

#include "core/Tab.h"
#include "ui/Card.h"

#include <QStringList>
#include <functional>

// Turns a card id of "home.cards" into its card view. The views that read another feature's model
// are handed in by the composition root; an id nobody provides gets the fallback card.
namespace HomeCard {

using Maker = std::function<QWidget*(QWidget* parent)>;

// The ids in order: split at every comma, empty pieces dropped, nothing trimmed.
QStringList parse(const QString& text);
// The id whose view an id shows: "agents" shows the AI usage card, "bluetooth" and
// "deviceBatteries" the devices card; every other id itself.
QString viewID(const QString& id);

// Registers the view for an id (replacing an earlier one). Aliases reach it through `viewID`.
void provide(const QString& id, Maker maker);
// Whether a view is registered for the id (after alias resolution).
bool provided(const QString& id);
// The card for the id: its registered view or the fallback card.
QWidget* make(const QString& id, QWidget* parent);

// The header action that switches the panel to a tab; it captures only the tab.
std::function<void()> open(Tab tab);

} // namespace HomeCard

// The card of an id without a view: the catalogue's title and symbol, or the id itself under the
// "square" symbol, over "Coming in a later round".
class FallbackCard : public Card {
    Q_OBJECT
public:
    explicit FallbackCard(const QString& id, QWidget* parent = nullptr);

    static constexpr auto kText = "Coming in a later round";
};
