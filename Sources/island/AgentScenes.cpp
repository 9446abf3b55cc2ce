/*
 * Defines one snapshot scene: it opens the island and puts a single made-up approval request in
 * the shared agent queue.
 */
#include "island/SceneLists.h"

#include "agents/AgentHook.h"
#include "desktop/WindowDragSnap.h"
#include "diagnostics/SnapshotWindow.h"
#include "platform/Clock.h"

namespace Snapshot {

Scene agentApprovalScene() {
    return {"45-agent-approval", [](SnapshotWindow& w) {
                w.showIsland();
                WindowDragSnap::shared().setActive(false);
                // A sample: no connection waits behind it.
                AgentHook::Request request;
                request.project = QStringLiteral("quondel-clone");
                request.title = QStringLiteral("Run a command");
                request.detail = QStringLiteral("rm -rf .build && ./build.sh && open -n build/Lumbra.app");
                request.rule = QJsonObject{{"type", "addRules"}};
                // Taken when the scene runs, not when it is listed, so the request is fresh at
                // that moment.
                request.since = now();
                // Hands over a list with this request as its one element.
                AgentHook::shared().setQueue({request});
            }};
}

} // namespace Snapshot
