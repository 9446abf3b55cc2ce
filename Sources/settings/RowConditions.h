#pragma once

#include "settings/SettingsData.h"

#include <QString>
#include <optional>

// Rows that have nothing to do under another setting's value and are then not shown: the motion
// sensor's sensitivity and meter while knocks come from a modifier key.
namespace RowConditions {

struct Hidden {
    QString key;   // the setting that decides
    QString value; // the row is hidden while the setting holds exactly this text
};
std::optional<Hidden> hiddenWhen(const Row& row);
// Whether the row is hidden by the store's values now.
bool hidden(const Row& row, const Defaults& store);

} // namespace RowConditions
