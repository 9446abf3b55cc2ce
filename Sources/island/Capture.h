#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// Screenshots onto the shelf and screen recordings, with our own selection overlay (drag an area,
// click a window, Escape cancels). Main thread.
namespace Capture {

using WatermarkFn = std::function<std::optional<QImage>(const QImage&)>;

// Closes the island, lets the user choose, and puts "Screenshot <seconds>.png" in the shelf folder.
void screenshot();
// Closes the island, lets the user choose, and records it to "Screen Recording <seconds>.mov" in
// Downloads ("screenshots.saveTo" is "Downloads") or else on the Desktop, until stopped.
void record();

// "<stem>.<suffix>" in the folder, or "<stem> 2.<suffix>", "<stem> 3.<suffix>"... when taken.
QString freeName(const QString& folder, const QString& stem, const QString& suffix);
// Writes the image as PNG under the first free name, never over an existing file; the path, or
// empty when nothing could be written. Off the main thread.
QString writeNew(const QImage& image, const QString& folder, const QString& stem);
// Replaces the file with its watermarked image in one atomic step; false, leaving the file as it
// was, when the image cannot be read, there is no watermark, or the write fails. Off the main thread.
bool applyWatermark(const QString& path, const WatermarkFn& watermark);
// Where recordings go. Empty when there is no such folder and it cannot be made.
QString recordingFolder();
// After a screenshot is on disk: markup (with "screenshots.annotate"), the shelf and the message;
// while there is no shelf the message says which folder holds the file.
void delivered(const QString& path, const QImage& image, bool annotate);

} // namespace Capture
