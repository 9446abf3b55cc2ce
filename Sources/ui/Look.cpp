/*
 * Computes colours, gradients and fonts from its arguments and holds no state of its own. White,
 * black and the button colours by state get their alpha through withOpacity, so its clamping
 * covers them too. The button functions only choose colours, and painting with them is left to the
 * caller. drawTabular is the one function that draws, with the font and pen already set on the
 * painter.
 */
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Look {

QColor named(NamedColor c) { return NamedColors::color(c); }

QColor white(double opacity) { return withOpacity(Qt::white, opacity); }

QColor black(double opacity) { return withOpacity(Qt::black, opacity); }

// The dark appearance's label colours: a faintly blue white at falling opacities.
QColor primaryText() { return Qt::white; }
// Alpha 153 of 255 is an opacity of 0.6; the 77 of the tertiary text is about 0.3.
QColor secondaryText() { return QColor(235, 235, 245, 153); }
QColor tertiaryText() { return QColor(235, 235, 245, 77); }

// Works on its own copy of the palette. setColor without a colour group sets the role for every
// group, so the text stays white in a disabled or inactive field too.
QPalette fieldPalette(QPalette palette) {
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::PlaceholderText, tertiaryText());
    return palette;
}

QColor accent() { return named(NamedColor::Blue); }

QColor withOpacity(QColor color, double opacity) {
    // A NaN or infinite opacity counts as 1 and leaves the colour as it was; NaN must not reach
    // the clamp, which cannot order it.
    const double o = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
    // Scales the alpha the colour already has: a colour at 0.6 asked for at 0.5 ends at 0.3, not
    // 0.5.
    color.setAlphaF(float(color.alphaF() * o));
    return color;
}

QLinearGradient gradient(const QColor& color, const QRectF& rect) {
    // The end points are in the coordinates of rect, so the brush fits only a shape painted at
    // that same place.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color);
    return g;
}

// The comparison is case-sensitive: "serif" or an empty string gives the system design.
Design design(const QString& uiFont) {
    if (uiFont == QLatin1String("Rounded")) return Design::Rounded;
    if (uiFont == QLatin1String("Serif")) return Design::Serif;
    if (uiFont == QLatin1String("Monospaced")) return Design::Monospaced;
    return Design::System;
}

QFont font(int pixelSize, QFont::Weight weight, Design design) {
    QFont f;
    switch (design) {
    case Design::Serif:
        // The families are tried in order; the style hint guides the choice of a substitute when
        // none of them is found.
        f.setFamilies({"DejaVu Serif", "Nimbus Roman"});
        f.setStyleHint(QFont::Serif);
        break;
    case Design::Monospaced:
        f.setFamilies({"DejaVu Sans Mono", "Nimbus Mono PS"});
        f.setStyleHint(QFont::Monospace);
        break;
    case Design::Rounded: // no rounded face is installed: the system face stands in
    case Design::System:
        f.setFamilies({"Inter", "DejaVu Sans"});
        f.setStyleHint(QFont::SansSerif);
        break;
    }
    // Qt refuses a pixel size of zero or less, so the smallest size is 1.
    f.setPixelSize(std::max(1, pixelSize));
    f.setWeight(weight);
    return f;
}

QFont sized(const QFont& base, int pixelSize, QFont::Weight weight) {
    QFont f = base;
    f.setPixelSize(std::max(1, pixelSize));
    f.setWeight(weight);
    return f;
}

CapsuleColors islandButton(const QColor& tint, const ButtonState& state) {
    CapsuleColors c;
    // Pressing fades the fill alone, while disabling fades the whole button through opacity. A
    // disabled button gets no hover highlight.
    c.fill = state.pressed ? withOpacity(tint, 0.6) : tint;
    c.highlight = white(state.hovering && state.enabled ? 0.07 : 0);
    c.label = Qt::white;
    c.opacity = state.enabled ? 1 : 0.4;
    return c;
}

QColor panelButtonTint() { return white(0.13); }

QColor rowButtonFill(const ButtonState& state) {
    // Pressed is tested first because a pressed button is usually hovered as well. Without either
    // state the fill is fully transparent.
    if (state.pressed) return white(0.12);
    return white(state.hovering ? 0.07 : 0);
}

QColor quietButtonLabel(const ButtonState& state) {
    if (state.pressed) return white(0.5);
    return white(state.hovering ? 0.9 : 0.6);
}

// Gives each digit a cell as wide as the widest of 0 to 9 and every other character its own
// advance, so the total width depends on how many digits there are, not which. Left wins over
// right, and any other alignment centres.
void drawTabular(QPainter& p, const QRectF& rect, const QString& text, Qt::Alignment align) {
    const QFontMetricsF fm(p.font());
    double digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, fm.horizontalAdvance(QChar(c)));
    const auto advance = [&](QChar c) { return c.isDigit() ? digit : fm.horizontalAdvance(c); };
    double width = 0;
    for (QChar c : text) width += advance(c);
    double x = (align & Qt::AlignLeft)    ? rect.left()
               : (align & Qt::AlignRight) ? rect.right() - width
                                          : rect.center().x() - width / 2;
    // Centres the ascent and descent together: with the centre at 10, an ascent of 12 and a
    // descent of 4, the baseline is 14 and the text spans 2 to 18.
    const double baseline = rect.center().y() + (fm.ascent() - fm.descent()) / 2;
    for (QChar c : text) {
        const double a = advance(c);
        // A narrow digit sits in the middle of its cell: a "1" 5 wide in a cell of 8 moves 1.5 to
        // the right. For other characters the shift is zero.
        p.drawText(QPointF(x + (a - fm.horizontalAdvance(c)) / 2, baseline), QString(c));
        x += a;
    }
}

} // namespace Look
