/*
 * Turns new files and newly mounted volumes into messages on the island. start() looks up the
 * folders on a worker thread and builds the watchers in a continuation on the application's
 * thread, so watchers() can still be empty after start() has returned. Each message carries a
 * closure with its own copy of what it needs, so it stays valid after the reaction has returned.
 */
#include "app/Arrivals.h"

#include "clipboard/Shelf.h"
#include "core/NamedColor.h"
#include "core/NewFileWatcher.h"
#include "core/NotchModel.h"
#include "platform/apps/FileManager.h"
#include "platform/audio/Sounds.h"
#include "platform/files/Defaults.h"
#include "platform/files/ReadFile.h"
#include "platform/system/Volumes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent>

namespace {
// Filled by start()'s continuation on the application's thread and not locked, so read it from
// that thread.
QList<NewFileWatcher*>& list() {
    static QList<NewFileWatcher*> all;
    return all;
}

// writableLocation() returns an empty string when it can't determine a place; that counts as no
// folder.
bool isDir(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }
} // namespace

namespace Arrivals {

const QList<NewFileWatcher*>& watchers() { return list(); }

QString screenshotFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (isDir(pictures + "/Screenshots")) return pictures + "/Screenshots";
    if (isDir(pictures)) return pictures;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QList<std::pair<QString, bool>> folders(bool downloads, bool screenshots) {
    // The flag later picks the reaction: folders(true, false) gives just the download folder with
    // false. With both off the list is empty and start() builds no watcher.
    QList<std::pair<QString, bool>> result;
    if (downloads) result.append({QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), false});
    if (screenshots) result.append({screenshotFolder(), true});
    return result;
}

void start() {
    const auto& d = Defaults::shared();
    const bool downloads = d.boolValue("downloads.island");
    // Without a shelf to put them on, new captures need no watching.
    const bool screenshots = d.boolValue("screenshots.toShelf") && Shelf::shared().available();
    // As the context of then(), the application object makes the continuation run on its thread,
    // where the watchers have to be created.
    QObject* app = QCoreApplication::instance();
    // The settings are read before this point, so the worker gets two plain bools and doesn't
    // touch Defaults.
    QtConcurrent::run([downloads, screenshots] {
        return folders(downloads, screenshots);
    }).then(app, [](const QList<std::pair<QString, bool>>& chosen) {
        for (const auto& [folder, isScreenshots] : chosen)
            list() << new NewFileWatcher(folder, isScreenshots ? screenshotArrived : downloadArrived);
    });
    // Connected whatever the setting says; volumeMounted() checks the switch for each volume, so a
    // change takes effect without a restart.
    QObject::connect(&Volumes::shared(), &Volumes::mounted, &Volumes::shared(), &volumeMounted);
}

void downloadArrived(const QString& path) {
    Sounds::play(Defaults::shared().stringOr("sound.downloads", "None"));
    HUD hud = HUD::message("arrow.down.circle.fill", QFileInfo(path).fileName(), NamedColors::color(NamedColor::Green));
    hud.action = [path] { FileManager::reveal(path); };
    NotchModel::shared().flash(hud, 4);
}

void screenshotArrived(const QString& path) {
    // Asked again here because start() checked only once, before the watcher existed.
    if (!Shelf::shared().available()) return;
    const QString name = QFileInfo(path).fileName();
    // The watched folder may be the whole pictures folder or the desktop, where other files arrive
    // too. The match is case-sensitive: "Screenshot 1.png" passes, "holiday.png" is ignored.
    if (!name.startsWith("Screenshot") && !name.startsWith("Screen Shot") && !name.startsWith("Screen Recording"))
        return;
    // Added before the decoding, so the file reaches the shelf even when no preview can be made of
    // it.
    Shelf::shared().add({QUrl::fromLocalFile(path)});
    // Decoding a large capture takes a while: off the main thread, then the message.
    QtConcurrent::run([path] {
        QByteArray bytes = ReadFile::bytes(path, ReadFile::kImage);
        // The buffer reads from bytes without copying, so bytes must stay alive until read() is
        // done.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).read();
    }).then(QCoreApplication::instance(), [](QImage image) {
        // An undecodable file yields a null image, and the message is still shown.
        HUD hud = HUD::message("camera.viewfinder", "Screenshot on Shelf", Qt::white);
        hud.image = std::move(image);
        hud.action = [] { NotchModel::shared().open(Tab::Shelf, false); };
        NotchModel::shared().flash(hud, 3);
    });
}

// An application on a mounted image would be offered for install here; Linux runs no
// application bundles, so no volume offers one and a new volume only gets the eject message.
void volumeMounted(const Volume& volume) {
    if (!Defaults::shared().boolValue("drives.island")) return;
    HUD hud = HUD::message("externaldrive.fill", volume.name() + " · click to eject", Qt::white);
    hud.action = [volume] { Volumes::eject(volume); };
    NotchModel::shared().flash(hud, 5);
}

} // namespace Arrivals
