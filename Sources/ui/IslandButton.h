#pragma once

#include "ui/StyledButton.h"

// The island's filled capsule button: a one-line label (a symbol, a text or both) in 12 px semibold
// white on the tint, dimmed while pressed, faintly brighter under the pointer, at 40 % when disabled.
// Without a tint it takes the open panel's default, white at 0.13.
class IslandButton : public StyledButton {
    Q_OBJECT
public:
    explicit IslandButton(const QString& text = {}, QWidget* parent = nullptr);
    IslandButton(const QString& text, const QColor& tint, QWidget* parent = nullptr);

    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    // A symbol drawn before the text.
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    // The label's colour in place of the style's white; an invalid colour puts white back.
    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 26;
    static constexpr int kPadding = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QFont labelFont() const;
    QColor m_tint;
    QString m_symbol;
    QColor m_labelColor;
};
