/*
 * Renders scenes to PNG files in a folder, using one session for the whole run. The prefix picks
 * both the scenes and the window size; picked scenes are played and saved in list order. The
 * settings panes follow when no prefix was given, or are rendered alone when it is exactly
 * "settings". Image problems go to standard error and leave the status unchanged.
 */
#include "diagnostics/Snapshot.h"

#include "diagnostics/SnapshotSession.h"
#include "diagnostics/SnapshotWindow.h"
#include "platform/base/PermissionProbe.h"
#include "platform/files/SaveFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <cstdio>

namespace Snapshot {

QList<Scene> select(const QList<Scene>& list, const std::optional<QString>& only) {
    if (!only) return list;
    QList<Scene> out;
    for (const Scene& s : list)
        if (s.name.startsWith(*only, Qt::CaseSensitive)) out << s;
    return out;
}

// Only an exact match enlarges the window: the prefix "5" also selects scenes beginning with 51,
// but they are drawn at the default size.
QSize windowSize(const std::optional<QString>& only) {
    // The widget board and the full AI usage view fit whole only in their own larger windows.
    if (only == QStringLiteral("51")) return {1580, 1000};
    if (only == QStringLiteral("52")) return {1000, 1300};
    return {1000, 640};
}

bool isFlat(const QImage& image) {
    if (image.isNull()) return true;
    // With 32 bits per pixel each row can be read as an array of QRgb below; other formats may
    // pack their pixels differently.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (row[x] != first) return false;
    }
    return true;
}

bool writePNG(const QImage& image, const QString& path) {
    if (image.isNull()) return false;
    // Encoding goes to memory first, so a failed encoding returns before the target file is
    // touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    return SaveFile::write(path, bytes);
}

namespace {

void warn(const QString& line) { std::fputs(("snapshot: " + line + "\n").toUtf8().constData(), stderr); }

// A flat image is still written and only earns a warning, so the file can be looked at.
void save(const QImage& image, const QString& folder, const QString& name) {
    const QString file = QDir(folder).filePath(name + ".png");
    if (!writePNG(image, file))
        warn("could not write " + file);
    else if (isFlat(image))
        warn(name + " drew nothing: the image is one flat colour");
}

void awaitPermissionProbe() {
    PermissionProbe& probe = PermissionProbe::shared();
    probe.facts();
    // The wait turns the event loop in slices of at most 50 ms. After five seconds it gives up,
    // and the pane is captured with whatever it shows by then.
    QDeadlineTimer deadline(5000);
    while (!probe.hasProbed() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
}

// The panes, through the real settings window, each a second after it was chosen.
void settingsPass(SnapshotSession& session, const SnapshotStage& stage, const QString& folder) {
    QWidget* content = stage.openSettings ? stage.openSettings() : nullptr;
    if (!content || !stage.showSettingsPane) {
        warn("settings panes skipped: there is no settings window");
        return;
    }
    content->window()->move(-8000, 0);
    for (const QString& id : settingsPanes()) {
        stage.showSettingsPane(id);
        // The permission rows fill in their statuses when the probe answers.
        if (id == QLatin1String("permissions")) awaitPermissionProbe();
        save(session.stand(content), folder, "50-settings-" + id);
    }
}

} // namespace

const QStringList& settingsPanes() {
    static const QStringList ids = {"general",   "behavior", "appearance", "tabs",        "home", "nowPlaying",
                                    "clipboard", "battery",  "allTools",   "permissions", "about"};
    return ids;
}

int run(const QString& folder, std::optional<QString> only, const QList<Scene>& all, const SnapshotStage& stage) {
    QDir().mkpath(folder);
    SnapshotSession session(stage, windowSize(only));
    if (only == QStringLiteral("settings")) {
        settingsPass(session, stage, folder);
        return 0;
    }
    // With a prefix, the set-ups of skipped scenes do not run, so a scene that builds on an
    // earlier one can look different from the full run.
    for (const Scene& scene : select(all, only)) save(session.play(scene), folder, scene.name);
    if (!only) settingsPass(session, stage, folder);
    return 0;
}

} // namespace Snapshot
