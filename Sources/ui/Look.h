#pragma once

#include "core/NamedColor.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

// The island's look: the colours of the dark appearance (the named colours come from NamedColors,
// the one colour table), text styles, gradients, fonts and the colours of the button styles by state.
// Every size is in pixels.
namespace Look {

QColor named(NamedColor c);
QColor white(double opacity = 1);
QColor black(double opacity = 1);
// The hierarchical text styles over dark backgrounds.
QColor primaryText();
QColor secondaryText();
QColor tertiaryText();
QColor accent();
// Our own windows (settings, setup, editors): their background, and the dark palette they are drawn
// with whatever the desktop's colour scheme.
QColor windowBackground();
QPalette windowPalette();
// The colour at an opacity (multiplied into its own alpha).
QColor withOpacity(QColor color, double opacity);
// A frameless text field's colours on the island: no base of its own, white text, a faint
// placeholder; the rest of `palette` stays.
QPalette fieldPalette(QPalette palette);
// A tile's fill: the colour lightened at the top, down to the colour itself at the bottom.
QLinearGradient gradient(const QColor& color, const QRectF& rect);

// "ui.font": the island's type design. Anything but the three named designs is the system design.
enum class Design { System, Rounded, Serif, Monospaced };
Design design(const QString& uiFont);
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal, Design design = Design::System);
// The base font's family and design at another size and weight.
QFont sized(const QFont& base, int pixelSize, QFont::Weight weight = QFont::Normal);

// A button's state for its colours.
struct ButtonState {
    bool pressed = false;
    bool hovering = false;
    bool enabled = true;
};

// The filled capsule: its fill, the hover highlight over it and the opacity of the whole button.
struct CapsuleColors {
    QColor fill;
    QColor highlight;
    QColor label;
    double opacity = 1;
};
CapsuleColors islandButton(const QColor& tint, const ButtonState& state);
// The tint of capsule buttons inside the open panel when none is chosen.
QColor panelButtonTint();
// The full-row highlight of list rows.
QColor rowButtonFill(const ButtonState& state);
// The bare label that brightens on hover.
QColor quietButtonLabel(const ButtonState& state);

// Draws text with its digits in cells of the widest digit, so a running clock does not jitter;
// centred in rect, or against its left or right edge, vertically centred either way.
void drawTabular(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment align = Qt::AlignCenter);

} // namespace Look
