#pragma once

#include "core/Tab.h"
#include "diagnostics/Snapshot.h"

#include <functional>

class AudioStandIn;

// The scene lists of the snapshot mode, in the order the run takes them.
namespace Snapshot {
// The whole list in order, built afresh on every call.
QList<Scene> scenes();
// The island closed, with HUDs and a call, open on every tab and header page, its layout
// variants, music and the timer.
QList<Scene> islandScenes();
// Stand-alone views, overlays and the island on the virtual notch.
QList<Scene> viewScenes();
// The clipboard tab on the island with its sample clips, then the tray's popup of the same list.
QList<Scene> clipboardScenes();
// The lock-screen cards over a dusk gradient, then the same sheet as a single strip.
QList<Scene> lockCardScenes();
// An agent's permission request on the island.
Scene agentApprovalScene();
// Its question requests: one question, then two.
QList<Scene> agentQuestionScenes();
// The face-unlock setup view, centred on the window background.
Scene faceSetupScene();
// The screenshot markup editor over a sample picture with one mark of most kinds.
Scene markupScene();
// The command palette over every entry, searching for "ca".
Scene paletteScene();
// Each stop of the feature tour: the island as the stop leaves it, its card beneath; then the
// island once the tour is over.
QList<Scene> tourScenes();

// Turns the event loop until the condition holds or the time is up: views that read the system on
// workers when they show get their answers before the capture.
void settleUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// The audio of a sample machine: two outputs, one input, three applications.
AudioStandIn& sampleAudio();
// With no sound server, a boost tap that covers nothing, so the boost shows its face.
void idleBoostTaps();
// The quick-tool tabs' sample contents, set before their scene opens, and whether the tab has them
// on screen.
void prepareQuickToolTab(Tab tab);
bool quickToolTabLoaded(Tab tab, const SnapshotWindow& window);
} // namespace Snapshot
