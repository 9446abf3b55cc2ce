#pragma once

#include "island/StyledButton.h"

// A bare symbol as a button, in the secondary colour, brighter under the pointer and dimmer while
// pressed; the whole rectangle takes the click.
class SymbolButton : public StyledButton {
    Q_OBJECT
public:
    SymbolButton(const QString& symbol, int pixelSize, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_pixelSize;
};
