// Every snapshot scene, that is every tab, page, card, widget and stand-alone view at its default
// size with the sample data: no shown child lies outside its parent and no text is cut.
#include "app/DiagnosticRuns.h"
#include "diagnostics/SnapshotSession.h"
#include "diagnostics/SnapshotWindow.h"
#include "scenes/SceneLists.h"
#include "support/FitCheck.h"

#include <gtest/gtest.h>

TEST(SceneFit, EverySceneFitsItsDefaultSize) {
    SnapshotSession session(DiagnosticRuns::snapshotStage());
    for (const Snapshot::Scene& scene : Snapshot::scenes()) {
        session.play(scene);
        // The capture window and the scene's root only frame the views: some scenes stack more than
        // the window holds (the run renders those in a larger window), and cards placed on the
        // screen beside the island may fall past its bottom.
        for (QWidget* root : session.window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            for (QWidget* view : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!view->isVisibleTo(&session.window())) continue;
                for (const QString& fault : FitCheck::faults(view))
                    ADD_FAILURE() << scene.name.toStdString() << ": " << fault.toStdString();
            }
    }
}
