/*
 * Sets font, colour and format once, at construction; as plain text, any markup characters are
 * shown literally.
 */
#include "ui/HoverLabel.h"

#include "ui/Look.h"

HoverLabel::HoverLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFont(Look::sized(font(), kFontSize, QFont::DemiBold));
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Look::primaryText());
    setPalette(pal);
}
