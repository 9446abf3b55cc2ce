#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// Text that wraps onto at most a number of lines, the last cut with "…" when text is left over; it
// takes the lines it needs at its width and gives up the rest of its height.
class ClampedText : public QWidget {
    Q_OBJECT
public:
    ClampedText(const QFont& font, const QColor& color, int lines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int maxLines() const { return m_lines; }
    // The lines as drawn at the current width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesAt(int width) const;
    QString m_text;
    QColor m_color;
    int m_lines;
};
