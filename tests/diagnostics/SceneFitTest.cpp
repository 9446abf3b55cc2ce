// Every snapshot scene, that is every tab, page, card, widget and stand-alone view at its default
// size with the sample data: no shown child lies outside its parent and no text is cut, except the
// texts that are cut by design when long.
#include "app/DiagnosticRuns.h"
#include "diagnostics/SnapshotSession.h"
#include "diagnostics/SnapshotWindow.h"
#include "scenes/SceneLists.h"
#include "support/FitCheck.h"

#include <gtest/gtest.h>

namespace {

// Lines that give way by design: a middle-cut title or path, and the island's one-line texts whose
// length is the outside world's (song titles, window and file names).
bool cutByDesign(const QWidget* w, const QString&) {
    const auto* line = qobject_cast<const TextLine*>(w);
    return line && line->property("cutByDesign").toBool();
}

} // namespace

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
                for (const QString& fault : FitCheck::faults(view, cutByDesign))
                    ADD_FAILURE() << scene.name.toStdString() << ": " << fault.toStdString();
            }
    }
}
