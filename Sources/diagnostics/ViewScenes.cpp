/*
 * Defines two named scenes as functions that put the shared models, and in the first one the
 * window too, into a chosen state.
 */
#include "diagnostics/SceneLists.h"

#include "agents/AgentHook.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "diagnostics/SnapshotWindow.h"
#include "media/NowPlaying.h"

namespace Snapshot {

QList<Scene> viewScenes() {
    return {
        {"05-virtual-notch",
         [](SnapshotWindow& w) {
             w.showIsland();
             AgentHook::shared().setCurrent(std::nullopt);
             NotchModel::shared().setNotch(QSizeF(190, 24));
             NotchModel::shared().setOpen(false);
             NowPlaying::shared().setShowsActivity(true);
             NowPlaying::shared().setPlaying(true);
         }},
        {"05b-virtual-notch-open",
         [](SnapshotWindow&) {
             // Sets the tab and open state alone; the root view, notch size and playback stay as
             // earlier scenes left them.
             NotchModel::shared().setTab(Tab::Home);
             NotchModel::shared().setOpen(true);
         }},
    };
}

} // namespace Snapshot
