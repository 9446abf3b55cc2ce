/*
 * Draws the charge as a symbol and a percentage in a rounded capsule and asks the model for the
 * battery page on a click. The reading isn't stored here: painting and sizing both take it from
 * the shared Battery, so its changed signal has just to trigger them again. sizeHint and
 * paintEvent use the same insets, font and text and must be changed together.
 */
#include "island/BatteryCapsule.h"

#include "monitors/Battery.h"

#include "core/Motion.h"
#include "core/NotchModel.h"
#include "ui/Capsule.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kSymbolBox = 18;
constexpr int kGap = 4;
constexpr int kInset = 11;
} // namespace

BatteryCapsule::BatteryCapsule(NotchModel& model, QWidget* parent) : StyledButton(parent), m_model(model) {
    setToolTip("Device batteries");
    setAccessibleName("Device batteries");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this,
            [this] { Motion::animate([this] { m_model.show(HeaderPage::Battery); }); });
    // The text grows and shrinks with the value, as from 9% to 10%, and the size policy is fixed,
    // so a repaint alone would leave the old width.
    connect(&Battery::shared(), &Battery::changed, this, [this] {
        update();
        updateGeometry();
    });
}

QFont BatteryCapsule::labelFont() const {
    // Inter's digits are of equal width already.
    return Look::sized(font(), 11, QFont::DemiBold);
}

QString BatteryCapsule::text() const {
    const Battery& b = Battery::shared();
    return b.available() ? QString::number(b.percent()) + "%" : QStringLiteral("—");
}

QSize BatteryCapsule::sizeHint() const {
    // 11 + 18 + 4 + 11 makes 44 pixels around the text. The sum is rounded up so the text isn't
    // clipped: 25.3 wide gives 69.3, hence 70.
    const double w = kInset + kSymbolBox + kGap + QFontMetricsF(labelFont()).horizontalAdvance(text()) + kInset;
    return {int(std::ceil(w)), kHeight};
}

void BatteryCapsule::paintEvent(QPaintEvent*) {
    const Battery& b = Battery::shared();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Capsule::fill(p, QRectF(rect()), Look::white(m_model.page() == HeaderPage::Battery ? 0.18 : 0.07));
    const QRectF r = QRectF(rect()).adjusted(kInset, 0, -kInset, 0);
    const QColor symbolColor = b.available() && b.plugged() ? Look::named(NamedColor::Green) : QColor(Qt::white);
    Symbols::draw(p, b.available() ? b.symbol() : QStringLiteral("battery.0percent"),
                  QRectF(r.left(), 0, kSymbolBox, height()), 16, symbolColor);
    p.setFont(labelFont());
    p.setPen(Qt::white);
    p.drawText(r.adjusted(kSymbolBox + kGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
