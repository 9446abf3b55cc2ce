#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class MarkupModel;
class QWidget;

// The screenshot markup editor: one window per opened picture, where marks are drawn over it and
// the result is copied or saved. Main thread.
namespace Markup {

using WatermarkFn = std::function<std::optional<QImage>(const QImage&)>;
// What draws the watermark into a copied or saved picture when "watermark.enabled" is on.
void setWatermark(WatermarkFn watermark);

// The editor's scale and window size for a picture of `image` points on a screen whose free area
// is `visible`: never enlarged, at least 560 wide.
struct Placement {
    double scale = 1;
    QSizeF window;
};
Placement placement(QSizeF image, QSizeF visible);
// "Mark Up — " and the file's name without its extension.
QString title(const QString& path);

// Opens an editor window on an image file; nothing at all when it is no readable picture or there
// is no screen.
void open(const QString& path);
// The open editor windows, oldest first.
QList<QWidget*> windows();

// The newest picture (png, jpg, jpeg, heic) directly in the folder, by modification time.
std::optional<QString> newestImage(const QString& folder);
// The newest picture in the shelf folder, where screenshots are staged.
std::optional<QString> lastScreenshot();

// Where Save puts its copy for a "screenshots.saveTo" value: Downloads, Pictures, none for
// "Clipboard Only" (the clipboard then takes it), the Desktop for anything else; none too when the
// desktop names no such folder.
std::optional<QString> saveFolder(const QString& choice);

// Copies the marked-up picture, or Saves it over its file and into the chosen folder, and says so
// on the island. False, having said what failed, when nothing or not everything was done.
bool copy(const MarkupModel& model);
bool save(const MarkupModel& model);

} // namespace Markup
