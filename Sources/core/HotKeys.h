#pragma once

// Global keyboard shortcuts. Nothing is registered until the shortcut service is connected.
namespace HotKeys {
// Re-registers every shortcut from its current setting.
void reload();
int reloadCount();
} // namespace HotKeys
