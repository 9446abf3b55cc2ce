#pragma once

#include "island/StyledButton.h"

#include <QColor>
#include <optional>

// A plain button that is one symbol centred in a fixed frame, optionally over a filled circle (the
// circle is then the hit shape). Dims while pressed and when disabled.
class SymbolButton : public StyledButton {
    Q_OBJECT
public:
    SymbolButton(const QString& symbol, int pixelSize, QSize frame, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);
    void setCircle(std::optional<QColor> fill);
    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }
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
    QColor m_color = Qt::white;
    std::optional<QColor> m_circle;
};
