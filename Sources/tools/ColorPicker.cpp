#include "tools/ColorPicker.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Pasteboard.h"

#include <cmath>

namespace ColorPicker {

namespace {

Sampler& sampler() {
    static Sampler s;
    return s;
}

// A 16-bit channel times 255, truncated: exact, where the float form can land a hair under.
int byte(quint16 channel) { return int(quint32(channel) * 255 / 65535); }

QString decimal(float v) { return QString::number(double(v), 'f', 3); }

} // namespace

void setSampler(Sampler s) { sampler() = std::move(s); }

bool built() { return bool(sampler()); }

QString name() { return QStringLiteral("Color Picker"); }

void pick() {
    // The application hands the sampler over at launch; before that there is nothing to pick with.
    if (!built()) {
        qWarning("colour picker: no screen sampler installed");
        return;
    }
    NotchModel::shared().close();
    sampler()(&picked);
}

QString text(const QColor& color, const QString& format) {
    const QColor c = color.toRgb();
    const QRgba64 wide = c.rgba64();
    const int r = byte(wide.red()), g = byte(wide.green()), b = byte(wide.blue());
    if (format == QLatin1String("RGB")) return QStringLiteral("rgb(%1, %2, %3)").arg(r).arg(g).arg(b);
    if (format == QLatin1String("SwiftUI"))
        return QStringLiteral("Color(red: %1, green: %2, blue: %3)")
            .arg(decimal(c.redF()), decimal(c.greenF()), decimal(c.blueF()));
    if (format == QLatin1String("NSColor"))
        return QStringLiteral("NSColor(srgbRed: %1, green: %2, blue: %3, alpha: 1)")
            .arg(decimal(c.redF()), decimal(c.greenF()), decimal(c.blueF()));
    if (format == QLatin1String("HSL")) {
        const QColor hsl = c.toHsl();
        // Grey has no hue; a hue that rounds up to a full turn is 0 again.
        const int h = hsl.hslHueF() < 0 ? 0 : int(std::lround(hsl.hslHueF() * 360)) % 360;
        const int s = int(std::lround(hsl.hslSaturationF() * 100));
        const int l = int(std::lround(hsl.lightnessF() * 100));
        return QStringLiteral("hsl(%1, %2%, %3%)").arg(h).arg(s).arg(l);
    }
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void picked(std::optional<QColor> color) {
    if (!color || !color->isValid()) return;
    const QColor srgb = color->toRgb();
    const QString copied = text(srgb, Defaults::shared().stringOr("colors.format", QStringLiteral("HEX")));
    Pasteboard::copyText(copied);
    NotchModel::shared().flash(HUD::message(QStringLiteral("eyedropper"), copied + QStringLiteral(" copied"), srgb));
}

} // namespace ColorPicker
