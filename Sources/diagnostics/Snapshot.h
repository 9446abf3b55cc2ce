#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class SnapshotWindow;
struct SnapshotStage;

// The "--snapshot" mode: puts the shared models into sample states and renders each scene of an
// ordered list to a PNG file named after it.
namespace Snapshot {

// One scene: the file name without ".png" and the set-up that changes the shared models (and,
// for stand-alone views, the window's root view). State carries over from scene to scene.
struct Scene {
    QString name;
    std::function<void(SnapshotWindow&)> setUp;
};

// The scenes whose names begin with `only` (case-sensitive), in list order; all without a prefix.
QList<Scene> select(const QList<Scene>& list, const std::optional<QString>& only);
// The window's size: 1580 × 1000 for exactly "51", 1000 × 1300 for exactly "52", else 1000 × 640.
QSize windowSize(const std::optional<QString>& only);

// The settings panes the settings pass renders, in order ("50-settings-" + id + ".png").
const QStringList& settingsPanes();

// One colour everywhere (or no pixels at all): a scene that drew nothing.
bool isFlat(const QImage& image);
// Writes the image as PNG, replacing the file at once; false when it could not be written.
bool writePNG(const QImage& image, const QString& path);

// Renders those of the scenes matching `only` into the folder, on the stage and a settings overlay
// so that nothing the scenes set stays; problems with single images go to standard error. Always 0.
int run(const QString& folder, std::optional<QString> only, const QList<Scene>& scenes, const SnapshotStage& stage);

} // namespace Snapshot
