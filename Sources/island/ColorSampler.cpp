/*
 * Turns a colour-mode CaptureOverlay into one callback: picked passes the colour, cancelled passes
 * none. Both are connected before begin(), so no answer can precede its handler.
 */
#include "island/ColorSampler.h"

#include "island/CaptureOverlay.h"

#include <QCoreApplication>

namespace ColorSampler {

void show(std::function<void(std::optional<QColor>)> completion) {
    auto* overlay = new CaptureOverlay(CaptureOverlay::Mode::Color, QCoreApplication::instance());
    QObject::connect(overlay, &CaptureOverlay::picked, [completion](const QColor& c) { completion(c); });
    QObject::connect(overlay, &CaptureOverlay::cancelled, [completion] { completion(std::nullopt); });
    overlay->begin();
}

} // namespace ColorSampler
