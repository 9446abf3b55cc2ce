/*
 * Ties two rows to one rule and hides them while the store's text for the rule's key equals the
 * rule's value; a row without a rule is not looked up in the store.
 */
#include "settings/RowConditions.h"

namespace RowConditions {

std::optional<Hidden> hiddenWhen(const Row& row) {
    const Hidden modifierKnocks{QStringLiteral("knock.source"), QStringLiteral("Modifier Key")};
    if (row.key == QLatin1String("knock.sensitivity")) return modifierKnocks;
    if (row.kind.type == RowKind::Type::Dynamic && row.kind.text == QLatin1String("knockMeter")) return modifierKnocks;
    return std::nullopt;
}

bool hidden(const Row& row, const Defaults& store) {
    const std::optional<Hidden> rule = hiddenWhen(row);
    return rule && store.string(rule->key) == rule->value;
}

} // namespace RowConditions
