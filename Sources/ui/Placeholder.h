#pragma once

#include <QWidget>

// The empty state of a tab or card: a symbol in a faint circle above one centred line or paragraph
// of text, in the middle of all the space it is given. The text is shown as it is.
class Placeholder : public QWidget {
    Q_OBJECT
public:
    Placeholder(const QString& icon, const QString& text, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QString text() const { return m_text; }

    // Where the circle and the text fall inside a rectangle of that size.
    QRectF circleRect(const QSizeF& size) const;
    QRectF textRect(const QSizeF& size) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double kCircle = 52;
    static constexpr double kSpacing = 12;
    static constexpr int kTextWidth = 340;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    // The wrapped text's size, at most kTextWidth wide; empty without text.
    QSizeF textSize(double available) const;
    QString m_icon;
    QString m_text;
};
