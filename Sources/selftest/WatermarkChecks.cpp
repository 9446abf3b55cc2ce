/*
 * Renders a text watermark onto a black image and counts bright samples where it should land. The
 * settings travel the usual way, written to the shared Defaults and read back by
 * Watermark::Settings, so the keys are tested along with the drawing.
 */
#include "selftest/CheckLists.h"

#include "desktop/Watermark.h"
#include "diagnostics/CheckFixtures.h"
#include "platform/files/Defaults.h"

#include <QColor>
#include <QImage>

namespace Checks {

namespace {

// Every other pixel of the bottom-right quarter whose brightness is above one half.
int litSamples(const QImage& image) {
    int lit = 0;
    // 50 rows of 100 samples make 5000; stepping by two keeps the count cheap.
    for (int y = 200; y <= 298; y += 2)
        for (int x = 200; x <= 398; x += 2) {
            if (!image.valid(x, y)) continue;
            if (QColor(image.pixel(x, y)).valueF() > 0.5) ++lit;
        }
    return lit;
}

// A large white-on-black "ZORBEL" at the bottom right lights many samples there.
void watermarkLands(Recorder& r) {
    Defaults& d = Defaults::shared();
    // Has to be made before the first set below, while the user's own values are still in place.
    const CheckFixtures::KeptSettings kept({"watermark.enabled", "watermark.text", "watermark.size",
                                            "watermark.opacity", "watermark.position", "watermark.type"});
    d.set("watermark.text", QStringLiteral("ZORBEL"));
    d.set("watermark.size", 20.0);
    d.set("watermark.opacity", 100.0);
    d.set("watermark.position", QStringLiteral("Bottom Right"));
    d.set("watermark.type", QStringLiteral("Text"));
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    // Black has a brightness of 0, so whatever counts as lit was drawn by the watermark.
    image.fill(Qt::black);
    const std::optional<QImage> marked = Watermark::apply(image, Watermark::Settings::read(d));
    // Returns early because the count below dereferences the result.
    if (!marked || marked->isNull()) {
        r.check(false, QStringLiteral("watermark renders"));
        return;
    }
    const int lit = litSamples(*marked);
    r.check(lit >= 31, QStringLiteral("watermark lands bottom right (%1 lit samples)").arg(lit));
}

} // namespace

QList<Check> watermarkChecks() { return {{"watermark lands bottom right", watermarkLands}}; }

} // namespace Checks
