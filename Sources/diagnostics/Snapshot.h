#pragma once

#include <QString>
#include <optional>

// The "--snapshot" mode: renders the island's scenes and the settings panes to PNG files.
namespace Snapshot {
// Renders the scenes whose names match only (all when none) into folder; returns the exit
// status. The caller exits with this status.
int run(const QString& folder, std::optional<QString> only);
} // namespace Snapshot
