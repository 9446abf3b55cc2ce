#include "island/SceneLists.h"

#include "agents/AgentHook.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "diagnostics/SnapshotWindow.h"
#include "media/NowPlaying.h"
#include "productivity/Countdown.h"

namespace Snapshot {

QList<Scene> viewScenes() {
    return {
        agentApprovalScene(),
        {"05-virtual-notch",
         [](SnapshotWindow& w) {
             w.showIsland();
             // Stands in for the stop of the countdown by the stand-alone scenes before this one
             // ("47-hover-cards", "51-desktop-widgets") while they are not in the list.
             Countdown::shared().setRunning(false);
             AgentHook::shared().setQueue({});
             NotchModel::shared().setNotch(QSizeF(190, 24));
             NotchModel::shared().setOpen(false);
             NowPlaying::shared().setTrack(QStringLiteral("Music"), QStringLiteral("Tin Lantern"),
                                           QStringLiteral("VELVETHARBOR"));
             NowPlaying::shared().setPlaying(true);
         }},
        {"05b-virtual-notch-open",
         [](SnapshotWindow&) {
             NotchModel::shared().setTab(Tab::Home);
             NotchModel::shared().setOpen(true);
         }},
    };
}

} // namespace Snapshot
