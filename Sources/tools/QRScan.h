#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Reads a QR code or barcode that is visible on any screen and copies its payload.
namespace QRScan {

// How long our windows stay hidden before the grab, so what lies under them is drawn again.
inline constexpr double kSettleSeconds = 0.2;
// The longest payload the message shows whole; the clipboard always gets all of it.
inline constexpr int kShownLength = 60;

// Closes the island, grabs every screen without our windows (main thread), reads them on a worker
// and posts the outcome. Returns at once.
void scan();

// The payloads of every code in the image, in the reader's order, as UTF-8 (bad bytes replaced).
// Any thread.
QStringList detect(const QImage& image);

// An http or https link, the scheme in any case.
bool isLink(const QString& payload);
// The payload as the message shows it: on one line and cut short with "…" past kShownLength.
QString shown(const QString& payload);

// Copies the first payload and says so, or says that there was none. Main thread.
void show(const QStringList& payloads);

} // namespace QRScan
