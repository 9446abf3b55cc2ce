#pragma once

#include "diagnostics/Snapshot.h"

// The scene lists of the snapshot mode, in the order the run takes them.
namespace Snapshot {
// The whole list in order, built afresh on every call.
QList<Scene> scenes();
// The island closed, with HUDs and a call, open on every tab and header page, its layout
// variants, music and the timer.
QList<Scene> islandScenes();
// Stand-alone views, overlays and the island on the virtual notch.
QList<Scene> viewScenes();
// An agent's permission request on the island.
Scene agentApprovalScene();
} // namespace Snapshot
