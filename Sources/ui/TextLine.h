#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// One line of island text in a pixel size and weight, cut with "…" when it does not fit, with an
// optional symbol before it. Takes its text's width when it can and gives way when it must.
class TextLine : public QWidget {
    Q_OBJECT
public:
    TextLine(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QString symbol() const { return m_symbol; }
    // Drawn before the text at the text's size, in the same colour.
    void setSymbol(const QString& symbol);
    void setAlignment(Qt::Alignment alignment);
    // Digits in cells of equal width, for numbers that change in place.
    void setTabular(bool tabular);
    // Clear space before the symbol or text.
    void setIndent(double indent);
    // Where a text too long for the line is cut; at its end unless set.
    void setElideMode(Qt::TextElideMode mode);
    // The text as drawn in the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont textFont() const;
    double symbolWidth() const;

    QString m_text;
    int m_pixelSize;
    QFont::Weight m_weight;
    QColor m_color;
    QString m_symbol;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    double m_indent = 0;
    bool m_tabular = false;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    // What the last paint showed and its advance, measured again only when text, font or room change.
    struct Shown {
        QString text;
        QFont font;
        double room = -1;
        Qt::TextElideMode elide = Qt::ElideRight;
        QString shown;
        double advance = 0;
    };
    mutable Shown m_shown;
};
