/*
 * Shows the command palette as a centred card, with its model already filtered by a short query.
 * The query is set before the view is made, so the view starts from the filtered model and the
 * scene needs no typing or waiting.
 */
#include "scenes/SceneLists.h"

#include "diagnostics/SnapshotWindow.h"
#include "tools/Palette.h"
#include "tools/PaletteModel.h"
#include "tools/PaletteView.h"

#include <QVBoxLayout>

namespace Snapshot {

Scene paletteScene() {
    return {"49-palette", [](SnapshotWindow& w) {
                // No background of its own: the window's grey shows around the rounded card.
                auto* page = new QWidget;
                auto* model = new PaletteModel(Palette::items(), page);
                model->setQuery(QStringLiteral("ca"));
                auto* view = new PaletteView(model, page);
                auto* centre = new QVBoxLayout(page);
                centre->setContentsMargins(30, 30, 30, 30);
                centre->addWidget(view, 0, Qt::AlignCenter);
                w.setRoot(page);
            }};
}

} // namespace Snapshot
