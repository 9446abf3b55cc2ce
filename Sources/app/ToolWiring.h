#pragma once

// The header tools' ties to other features (the Shortcuts runner, the pointer monitor, the
// clipboard), handed over once at launch.
namespace ToolWiring {
void install();
} // namespace ToolWiring
