/*
 * Builds a dark palette from the shared Look colours and fixed greys, then installs it for the
 * application and its tooltips. The window colour is the one part a caller can vary; the
 * application-wide setup uses the default background.
 */
#include "ui/WindowLook.h"

#include "ui/Look.h"

#include <QApplication>
#include <QToolTip>

namespace WindowLook {

// About 33, 33, 36 on the 0 to 255 scale, slightly lighter than the Base grey of 30, 30, 32 used
// below.
QColor background() { return QColor::fromRgbF(0.13f, 0.13f, 0.14f); }

QPalette palette(const QColor& window) {
    QPalette p;
    const QColor text = Look::primaryText();
    const QColor secondary = Look::secondaryText();
    // A palette holds separate colours for each group, so all three are filled. A role left out
    // for Inactive would not follow the Active colour set here when a window loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, off ? Look::tertiaryText() : text);
        p.setColor(group, QPalette::Base, QColor(30, 30, 32));
        p.setColor(group, QPalette::AlternateBase, QColor(40, 40, 43));
        p.setColor(group, QPalette::Text, off ? Look::tertiaryText() : text);
        p.setColor(group, QPalette::PlaceholderText, Look::tertiaryText());
        p.setColor(group, QPalette::Button, QColor(58, 58, 62));
        p.setColor(group, QPalette::ButtonText, off ? Look::tertiaryText() : text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, QColor(44, 44, 46));
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::Highlight, Look::accent());
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Link, Look::accent());
        p.setColor(group, QPalette::Light, QColor(80, 80, 84));
        p.setColor(group, QPalette::Midlight, QColor(66, 66, 70));
        p.setColor(group, QPalette::Mid, QColor(48, 48, 51));
        p.setColor(group, QPalette::Dark, QColor(20, 20, 21));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    // Has to follow the loop, which gives the accent to the disabled group too. Selections in
    // disabled controls thus show the secondary text colour instead.
    p.setColor(QPalette::Disabled, QPalette::Highlight, secondary);
    return p;
}

void useForApplication() {
    const QPalette dark = palette();
    QApplication::setPalette(dark);
    // Tooltips are windows of their own: without this they keep the desktop's light colours.
    QToolTip::setPalette(dark);
    QToolTip::setFont(Look::font(12));
}

} // namespace WindowLook
