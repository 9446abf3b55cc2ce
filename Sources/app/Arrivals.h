#pragma once

#include <QList>
#include <QString>

class NewFileWatcher;
struct Volume;

// Island messages for new downloads, new screenshots (they go onto the shelf, so they are watched
// only once there is one) and new drives. The watched folders are chosen once at start from
// "downloads.island" and "screenshots.toShelf"; each reaction reads its other settings when the
// event comes.
namespace Arrivals {
void start();
const QList<NewFileWatcher*>& watchers();

// "Screenshots" in the pictures folder, else the pictures folder, else the desktop. Looks at the
// disk.
QString screenshotFolder();
// The folders start() watches for these settings, each with whether it is the screenshot folder.
// Looks at the disk.
QList<std::pair<QString, bool>> folders(bool downloads, bool screenshots);

// The reactions.
void downloadArrived(const QString& path);
void screenshotArrived(const QString& path);
void volumeMounted(const Volume& volume);
} // namespace Arrivals
