/*
 * Keeps one process-wide set of callbacks and forwards each request to its callback, and holds the
 * switch for reading secrets.
 */
#include "settings/SettingsHooks.h"

namespace SettingsHooks {

namespace {
Hooks g_hooks;
bool g_secrets = false;

void call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

// Replaces the whole set, so a hook left empty in the new one no longer does anything.
void install(Hooks hooks) { g_hooks = std::move(hooks); }
const Hooks& current() { return g_hooks; }

void reloadHotKeys() { call(g_hooks.reloadHotKeys); }
void releaseHotKeys() { call(g_hooks.releaseHotKeys); }
void placeNotch() { call(g_hooks.placeNotch); }
void snapZones(bool shown) {
    if (g_hooks.snapZones) g_hooks.snapZones(shown);
}
void showWheel() { call(g_hooks.showWheel); }

void setSecretsReadable(bool readable) { g_secrets = readable; }
bool secretsReadable() { return g_secrets; }

} // namespace SettingsHooks
