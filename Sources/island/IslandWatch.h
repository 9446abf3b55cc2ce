#pragma once

#include "core/NotchModel.h"

#include <functional>

// Runs `react` in the receiver's context whenever a model the island's faces and size are read from
// publishes a change: the island model, the overlays, calls, the countdown, the agenda and music.
void watchIsland(QObject* receiver, NotchModel& model, const std::function<void()>& react);
