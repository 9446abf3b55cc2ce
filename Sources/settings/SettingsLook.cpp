/*
 * Gives the settings window its colours, taken from the shared look table except for the sidebar's
 * dark grey, and builds its text labels.
 */
#include "settings/SettingsLook.h"

#include "ui/Look.h"

#include <QLabel>

namespace SettingsLook {

QColor windowBackground() { return Look::windowBackground(); }

QColor sidebarBackground() { return QColor::fromRgbF(0.11f, 0.11f, 0.12f); }

QColor separator() { return Look::white(0.1); }

QPalette palette() { return Look::windowPalette(); }

QLabel* label(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Otherwise QLabel guesses the format, and text that looks like markup would be rendered
    // instead of shown literally.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Look::font(pixelSize, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

} // namespace SettingsLook
