/*
 * Draws a sample picture, saves it as a PNG in a temporary folder, opens it as a markup document
 * with four marks and shows that in the editor view. When the folder or the document can't be had,
 * the sample is null and the scene returns without touching the window's root.
 */
#include "scenes/SceneLists.h"

#include "core/NamedColor.h"
#include "diagnostics/SnapshotWindow.h"
#include "tools/MarkupModel.h"
#include "tools/MarkupView.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace Snapshot {

namespace {

// The sample picture: a pale page with one blue block. The document keeps the picture in memory,
// so its folder goes again at once.
std::unique_ptr<MarkupModel> markupSample() {
    QTemporaryDir dir;
    if (!dir.isValid()) return nullptr;
    const QString path = dir.filePath(QStringLiteral("snapshot-markup.png"));
    QImage image(900, 560, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgbF(0.93f, 0.94f, 0.97f));
    // The unnamed painter ends with this statement, so the drawing is finished before the save.
    QPainter(&image).fillRect(QRect(60, 60, 300, 120), QColor::fromRgbF(0.3f, 0.45f, 0.9f));
    image.save(path, "PNG");
    std::unique_ptr<MarkupModel> model = MarkupModel::open(path);
    if (!model) return nullptr;
    QList<QPointF> stroke;
    // Twenty points in a level line, from x = 480 to 480 + 15 * 19 = 765.
    for (int j = 0; j < 20; ++j) stroke << QPointF(480 + 15 * j, 420);
    // The box runs 10 outside the blue block on each side: the block covers 60 to 360 across and
    // 60 to 180 down.
    model->setMarks({
        Mark::make(MarkupTool::Arrow, NamedColors::color(NamedColor::Red), {{600, 300}, {380, 120}}),
        Mark::make(MarkupTool::Box, NamedColors::color(NamedColor::Orange), {{50, 50}, {370, 190}}),
        Mark::make(MarkupTool::Highlight, NamedColors::color(NamedColor::Yellow), stroke),
        Mark::make(MarkupTool::Redact, Qt::black, {{520, 470}, {800, 510}}),
    });
    return model;
}

} // namespace

Scene markupScene() {
    return {"53-markup", [](SnapshotWindow& w) {
                std::unique_ptr<MarkupModel> model = markupSample();
                if (!model) return;
                auto* page = new QWidget;
                page->setAutoFillBackground(true);
                auto* column = new QVBoxLayout(page);
                column->setContentsMargins(0, 0, 0, 0);
                // The model moves into the view here, so the local pointer is empty afterwards.
                column->addWidget(new MarkupView(
                    std::move(model), [] {}, page));
                w.setRoot(page);
            }};
}

} // namespace Snapshot
