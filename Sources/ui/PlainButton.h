#pragma once

#include "ui/StyledButton.h"

#include <QColor>

// A plain button drawn as its text alone, in one colour and a pixel size; dims while pressed.
class PlainButton : public StyledButton {
    Q_OBJECT
public:
    PlainButton(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color,
                QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
