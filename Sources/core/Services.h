#pragma once

// The program's scheduler: the one-time start of the services that need no panel, the one-second
// tick that drives every periodic poll, and the settings hub that re-applies settings after a change.
namespace Services {
void start();
void tick();
void settingsChanged();
} // namespace Services
