#pragma once

#include "quicktools/emoji/Emoji.h"

#include <QWidget>
#include <functional>

// The emoji cells of the emoji tab, painted in one widget: 14 columns, a row every cell height plus
// 6 px; the cell under the pointer is lit, its name is the tooltip, a click picks it.
class EmojiGrid : public QWidget {
    Q_OBJECT
public:
    explicit EmojiGrid(QWidget* parent = nullptr);

    void setEntries(const QList<Emoji::Entry>& entries);
    const QList<Emoji::Entry>& entries() const { return m_entries; }

    // The cell's rectangle at the current width, and the cell at a point (-1 for none).
    QRect cellRect(int index) const;
    int indexAt(const QPoint& pos) const;
    // The height all rows take.
    int contentHeight() const;

    QSize sizeHint() const override;

    static constexpr int kColumns = 14;
    static constexpr int kCellHeight = 30;
    static constexpr int kRowSpacing = 6;
    static constexpr int kEmojiSize = 22;

signals:
    void picked(const QString& emoji);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setHovered(int index);
    QList<Emoji::Entry> m_entries;
    int m_hovered = -1;
    int m_pressed = -1;
};
