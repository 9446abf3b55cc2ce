#include "scenes/SceneLists.h"

#include "agents/AgentHook.h"
#include "diagnostics/SnapshotWindow.h"
#include "lockscreen/FaceSetupWindow.h"
#include "lockscreen/FaceUnlock.h"

#include <QApplication>
#include <QStyle>
#include <QVBoxLayout>

namespace Snapshot {

Scene faceSetupScene() {
    return {"46-face-setup", [](SnapshotWindow& w) {
                AgentHook::shared().setQueue({});
                auto* page = new QWidget;
                // The system's own window look, as the setup window has outside the island.
                // Every role set, so nothing of the snapshot window's own grey shows through.
                const QPalette system = QApplication::style()->standardPalette();
                QPalette own;
                for (int role = 0; role < QPalette::NColorRoles; ++role)
                    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                        own.setColor(group, QPalette::ColorRole(role), system.color(group, QPalette::ColorRole(role)));
                page->setPalette(own);
                page->setAutoFillBackground(true);
                auto* centre = new QVBoxLayout(page);
                centre->addWidget(new FaceSetupView(FaceUnlock::shared(), page), 0, Qt::AlignCenter);
                w.setRoot(page);
            }};
}

} // namespace Snapshot
