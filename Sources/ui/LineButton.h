#pragma once

#include "ui/StyledButton.h"

#include <QColor>

// A list row as a plain button: one line of text in a pixel size and colour, leading-aligned and
// cut with "…" when the row is too narrow; as wide as its column. Dims while pressed.
class LineButton : public StyledButton {
    Q_OBJECT
public:
    LineButton(const QString& text, int pixelSize, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // The text as drawn in the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
