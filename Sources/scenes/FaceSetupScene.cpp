/*
 * Supplies the scene of the face setup view, centred on a plain page that replaces the window's
 * root widget.
 */
#include "scenes/SceneLists.h"

#include "agents/AgentHook.h"
#include "diagnostics/SnapshotWindow.h"
#include "lockscreen/FaceSetupWindow.h"
#include "lockscreen/FaceUnlock.h"
#include "ui/Look.h"
#include "ui/WindowLook.h"

#include <QVBoxLayout>

namespace Snapshot {

Scene faceSetupScene() {
    return {"46-face-setup", [](SnapshotWindow& w) {
                // The agent scenes leave sample requests in this shared queue; emptying it keeps
                // them out of this scene.
                AgentHook::shared().setQueue({});
                auto* page = new QWidget;
                // The setup window's own dark look.
                page->setPalette(WindowLook::palette());
                page->setAutoFillBackground(true);
                auto* centre = new QVBoxLayout(page);
                centre->addWidget(new FaceSetupView(FaceUnlock::shared(), page), 0, Qt::AlignCenter);
                w.setRoot(page);
            }};
}

} // namespace Snapshot
