/*
 * Derives the whole grid from the card count and the column count, which is read from the setting
 * on each call and falls back to an automatic value. Rows, positions and frames all go through the
 * same two helpers, so they agree on when the first card is tall.
 */
#include "core/HomeLayout.h"

#include "platform/files/Defaults.h"

#include <algorithm>

std::optional<int> HomeLayout::columnsSetting(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // Empty text or a lone sign has no digits to read.
    if (i == text.size()) return std::nullopt;
    // Any number outside 1...4 clamps the same way however many digits it has, so the value
    // saturates instead of overflowing.
    int value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = std::min(value * 10 + (c - u'0'), 1000);
    }
    if (negative) value = -value;
    return std::clamp(value, 1, 4);
}

int HomeLayout::autoColumns(int count) {
    if (count <= 1) return 1;
    if (count <= 4) return 2;
    if (count <= 6) return 3;
    return 4;
}

namespace {
// True when the cards fall one short of two full rows, so a double-height first card fills the
// gap: 5 cards in 3 columns give 5 + 1 = 2 * 3.
bool tallFirstOf(int count, int cols) { return cols < count && cols >= 2 && count + 1 == 2 * cols; }
// Rounds up, so 6 cards in 4 columns take 2 rows; the minimum of 1 keeps position() and frame()
// from dividing by zero without cards.
int rowsOf(int count, int cols) { return tallFirstOf(count, cols) ? 2 : std::max(1, (count + cols - 1) / cols); }
} // namespace

int HomeLayout::columns() const {
    if (const auto text = Defaults::shared().string(QStringLiteral("home.columns")))
        if (const auto fixed = columnsSetting(*text)) return *fixed;
    return autoColumns(count);
}

bool HomeLayout::tallFirst() const { return tallFirstOf(count, columns()); }

int HomeLayout::rows() const { return rowsOf(count, columns()); }

HomeLayout::Cell HomeLayout::position(int index) const {
    const int cols = columns();
    if (tallFirstOf(count, cols)) {
        if (index == 0) return {0, 0, true};
        // Beside the tall card, columns fill from top to bottom: index 1 is column 1 row 0, index
        // 2 column 1 row 1, index 3 column 2 row 0.
        return {(index - 1) / 2 + 1, (index - 1) % 2, false};
    }
    const int r = rowsOf(count, cols);
    return {index / r, index % r, false};
}

QRectF HomeLayout::frame(int index, QSizeF area, double spacing) const {
    const int cols = columns();
    const int r = rowsOf(count, cols);
    // Gaps lie only between columns: width 620, spacing 10 and 3 columns give (620 - 20) / 3 = 200
    // per card.
    const double cw = (area.width() - spacing * (cols - 1)) / cols;
    const double ch = (area.height() - spacing * (r - 1)) / r;
    const Cell cell = position(index);
    const double height = cell.tall ? 2 * ch + spacing : ch;
    return QRectF((cw + spacing) * cell.col, (ch + spacing) * cell.row, cw, height);
}
