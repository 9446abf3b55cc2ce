/*
 * Lays a list of emoji out as a fixed 14-column grid and turns pointer events into cell indexes.
 * Painting and the tooltip area go through cellRect, pointer handling through indexAt, and both
 * use -1 or an empty rectangle for "no cell". The hovered and pressed indexes point into the
 * current entries, so setEntries clears them whenever it swaps the list.
 */
#include "quicktools/emoji/EmojiGrid.h"

#include "ui/Look.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

EmojiGrid::EmojiGrid(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves would arrive only while a button is held and no cell would light up
    // on hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EmojiGrid::setEntries(const QList<Emoji::Entry>& entries) {
    m_entries = entries;
    m_hovered = m_pressed = -1;
    setFixedHeight(contentHeight());
    updateGeometry();
    update();
}

int EmojiGrid::contentHeight() const {
    // Rounds up to whole rows: 15 entries give (15 + 13) / 14 = 2 rows, so 2 * 30 + 1 * 6 = 66 px.
    const int rows = (int(m_entries.size()) + kColumns - 1) / kColumns;
    return rows == 0 ? 0 : rows * kCellHeight + (rows - 1) * kRowSpacing;
}

QSize EmojiGrid::sizeHint() const { return {kColumns * kCellHeight, contentHeight()}; }

QRect EmojiGrid::cellRect(int index) const {
    if (index < 0 || index >= m_entries.size()) return {};
    const double column = double(width()) / kColumns;
    const int row = index / kColumns;
    const int col = index % kColumns;
    // Both edges are truncated from the exact column width, so neighbours share an edge and no gap
    // builds up: at 500 px, column 0 spans 0 to 35 and column 1 spans 35 to 71.
    const int left = int(col * column);
    const int right = int((col + 1) * column);
    return {left, row * (kCellHeight + kRowSpacing), right - left, kCellHeight};
}

int EmojiGrid::indexAt(const QPoint& pos) const {
    if (pos.x() < 0 || pos.x() >= width() || pos.y() < 0 || width() <= 0) return -1;
    const int row = pos.y() / (kCellHeight + kRowSpacing);
    // At y = 33 the row is 33 / 36 = 0 and the remainder 33 lies past the 30 px cell, so the gap
    // gives -1.
    if (pos.y() - row * (kCellHeight + kRowSpacing) >= kCellHeight) return -1; // between rows
    const int col = qMin(kColumns - 1, int(pos.x() / (double(width()) / kColumns)));
    const int index = row * kColumns + col;
    return index < m_entries.size() ? index : -1;
}

void EmojiGrid::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour font first: other fonts have a few of these scalars as plain outlines.
    QFont font = Look::font(kEmojiSize);
    font.setFamilies(QStringList{QStringLiteral("Noto Color Emoji")} + font.families());
    p.setFont(font);
    for (int i = 0; i < m_entries.size(); ++i) {
        const QRect r = cellRect(i);
        if (!r.intersects(event->rect())) continue;
        if (i == m_hovered) {
            QPainterPath path;
            path.addRoundedRect(QRectF(r).adjusted(1, 0, -1, 0), 6, 6);
            p.fillPath(path, Look::white(i == m_pressed ? 0.16 : 0.09));
        }
        p.setPen(Look::primaryText());
        p.drawText(r, Qt::AlignCenter, m_entries[i].character);
    }
}

void EmojiGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The height depends on the entry count and not on the width, so setting it again here settles
    // at once instead of causing further resizes.
    setFixedHeight(contentHeight());
}

void EmojiGrid::setHovered(int index) {
    if (index == m_hovered) return;
    m_hovered = index;
    update();
}

void EmojiGrid::mouseMoveEvent(QMouseEvent* event) { setHovered(indexAt(event->position().toPoint())); }

void EmojiGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = indexAt(event->position().toPoint());
    update();
}

void EmojiGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // A click is a press and a release on the same cell.
    if (pressed >= 0 && pressed == indexAt(event->position().toPoint())) emit picked(m_entries[pressed].character);
}

void EmojiGrid::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Forgetting the press means a release after leaving picks nothing.
    m_pressed = -1;
    setHovered(-1);
}

bool EmojiGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = indexAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_entries[index].name, this, cellRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
