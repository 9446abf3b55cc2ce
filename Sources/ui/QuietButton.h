#pragma once

#include "ui/StyledButton.h"

// A bare text button that brightens under the pointer and dims while pressed; 26 px tall, the whole
// rectangle takes the click.
class QuietButton : public StyledButton {
    Q_OBJECT
public:
    explicit QuietButton(const QString& text = {}, QWidget* parent = nullptr);

    // A symbol drawn before the text, in the text's size and colour.
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 26;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};
