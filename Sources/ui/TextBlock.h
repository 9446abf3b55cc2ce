#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

// Text in a pixel size, weight and colour that wraps at the places the text may break onto as many
// lines as its width needs, never cut. The pieces between break places are measured once per text
// and font; the lines for a width are found by adding their advances, so layouts that ask for the
// height at many widths (a page of wrapped rows) shape no text for it. Takes no clicks: what holds
// it gets them.
class TextBlock : public QWidget {
    Q_OBJECT
public:
    TextBlock(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // At most `most` lines of the text in the font at a width, line feeds kept; the last is cut with
    // "…" when text is left over.
    static QStringList clamped(const QString& text, const QFont& font, double width, int most);

    // The lines the text takes at a width, as they are drawn.
    QStringList lines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // One line as wide as the text; the least width is that of a short word.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Piece {
        QString text;   // up to the next break place, the spaces after it included
        double advance; // without those spaces
        double spaces;  // their advance
        bool forced;    // a line break follows
    };
    const QList<Piece>& pieces() const;
    // For each line, the index of its first piece, and one past its last.
    QList<std::pair<int, int>> breaks(int width) const;
    void forget();

    QString m_text;
    QColor m_color;
    mutable QList<Piece> m_pieces;
    mutable bool m_measured = false;
};
