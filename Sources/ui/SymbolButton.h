#pragma once

#include "ui/StyledButton.h"

#include <QColor>
#include <optional>

// A symbol as a button, centred in its frame. Without a colour of its own it is drawn in the
// secondary colour, brighter under the pointer; with one, in that colour. It may sit on a filled
// circle, which is then the hit shape; otherwise the whole rectangle takes the click. Dims while
// pressed and when disabled.
class SymbolButton : public StyledButton {
    Q_OBJECT
public:
    SymbolButton(const QString& symbol, int pixelSize, QWidget* parent = nullptr);
    SymbolButton(const QString& symbol, int pixelSize, QSize frame, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);
    void setCircle(std::optional<QColor> fill);
    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color.value_or(Look::secondaryText()); }
    std::optional<QColor> circle() const { return m_circle; }
    int pixelSize() const { return m_pixelSize; }

    QSize sizeHint() const override { return m_frame; }
    QSize minimumSizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString m_symbol;
    int m_pixelSize;
    QSize m_frame;
    std::optional<QColor> m_color;
    std::optional<QColor> m_circle;
};
