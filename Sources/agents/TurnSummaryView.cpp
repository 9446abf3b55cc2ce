/*
 * Paints a summary as a badge and three lines of text, with a close button as the one child
 * widget. Badge, text column and button are all placed from the notch's height, the widget's size
 * and the constants below, and a resize or a notch change moves the button again. valueLine() fits
 * the value and its label to the column before they are painted. The pointer entering holds the
 * dismissal and its leaving arms it, while a left click released inside runs the summary's action
 * and then closes through the turns object.
 */
#include "agents/TurnSummaryView.h"

#include "agents/ClaudeMark.h"
#include "core/Haptic.h"
#include "core/NotchModel.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSide = 24;
constexpr double kBelowNotch = 8;
constexpr double kBottom = 14;
constexpr double kSpacing = 16;
constexpr double kMinSpacer = 8;
constexpr double kBadge = 54;
constexpr double kClose = 28;
constexpr double kValueSize = 26;
// The smallest share of the full size a value shrinks to: 26 * 0.6 = 15.6, which valueFont()
// rounds down to 15 pixels.
constexpr double kValueFloor = 0.6;
constexpr double kValueGap = 8;

QFont valueFont(double size) {
    QFont f = Look::font(26, QFont::Bold);
    // Rounded down, so a shrunk value never comes out wider than the room it was fitted to.
    f.setPixelSize(std::max(1, int(std::floor(size))));
    return f;
}
QFont labelFont() { return Look::font(13, QFont::DemiBold); }
QFont smallFont() { return Look::font(12, QFont::DemiBold); }
} // namespace

TurnSummaryView::TurnSummaryView(const AgentTurns::Summary& summary, QWidget* parent)
    : TurnSummaryView(summary, AgentTurns::shared(), NotchModel::shared(), parent) {}

TurnSummaryView::TurnSummaryView(const AgentTurns::Summary& summary, AgentTurns& turns, NotchModel& island,
                                 QWidget* parent)
    : QWidget(parent), m_summary(summary), m_turns(turns), m_island(island) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setAccessibleName(summary.header + QStringLiteral(" · ") + summary.value);
    m_close = new SymbolButton(QStringLiteral("xmark"), 11, QSize(int(kClose), int(kClose)), this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setCircle(Look::white(0.10));
    m_close->setToolTip(QStringLiteral("Dismiss"));
    m_close->setAccessibleName(QStringLiteral("Dismiss"));
    connect(m_close, &SymbolButton::clicked, this, [this] { m_turns.close(); });
    connect(&m_island, &NotchModel::notchChanged, this, [this] {
        place();
        update();
    });
    place();
}

double TurnSummaryView::top() const { return m_island.notch().height() + kBelowNotch; }

QRectF TurnSummaryView::badgeRect() const {
    // The height left between the notch and the bottom margin, never below 0. With a height of 120
    // and a notch of 32, top() is 40, 66 remain, and the badge of 54 starts at 40 + 6 = 46.
    const double rowHeight = std::max(0.0, height() - top() - kBottom);
    return {kSide, top() + (rowHeight - kBadge) / 2, kBadge, kBadge};
}

QRectF TurnSummaryView::columnRect() const {
    const double left = kSide + kBadge + kSpacing;
    // Keeps the text clear of the close button: 24 + 28 + 16 + 8 + 16 = 92 come off the right. At
    // a width of 400 the column runs from 94 to 308, so it is 214 wide.
    const double right = width() - kSide - kClose - kSpacing - kMinSpacer - kSpacing;
    const QFontMetricsF small(smallFont());
    const QFontMetricsF value(valueFont(kValueSize));
    // Two small lines, the value line at its full size and the two gaps of 2 that paintEvent()
    // leaves between them; a change there has to be made here as well.
    const double h = small.height() * 2 + value.height() + 4;
    const double rowHeight = std::max(0.0, height() - top() - kBottom);
    return {left, top() + (rowHeight - h) / 2, std::max(0.0, right - left), h};
}

TurnSummaryView::ValueLine TurnSummaryView::valueLine(const QString& value, const QString& label, double width) {
    ValueLine line;
    line.value = value;
    const QFontMetricsF labelMetrics(labelFont());
    // Measured at full size first. In a width of 200, a value 250 wide shrinks to 26 * 200 / 250 =
    // 20.8; in a width of 100 it would need 10.4, so it stops at 15.6 and is elided if still too
    // wide. The test for vw > 0 keeps an empty value out of the division.
    double vw = QFontMetricsF(valueFont(kValueSize)).horizontalAdvance(value);
    if (vw > width && vw > 0) {
        // Even alone the value is too wide: it shrinks, down to its floor, then is cut.
        line.valueSize = std::max(kValueSize * kValueFloor, kValueSize * width / vw);
        // Measured again, because the font is rounded down to whole pixels and its real width
        // differs from the computed one.
        const QFontMetricsF shrunk(valueFont(line.valueSize));
        vw = shrunk.horizontalAdvance(value);
        if (vw > width) {
            line.value = shrunk.elidedText(value, Qt::ElideRight, width);
            vw = shrunk.horizontalAdvance(line.value);
        }
    }
    line.valueWidth = vw;
    // What the value and the gap leave over: 200 - 120 - 8 = 72. When nothing is left the label
    // stays empty, and paintEvent() then skips it.
    const double room = width - vw - kValueGap;
    if (room > 0) {
        line.label = labelMetrics.elidedText(label, Qt::ElideRight, room);
        line.labelWidth = labelMetrics.horizontalAdvance(line.label);
    }
    return line;
}

TurnSummaryView::ValueLine TurnSummaryView::valueLine() const {
    return valueLine(m_summary.value, m_summary.label, columnRect().width());
}

void TurnSummaryView::place() {
    const double rowHeight = std::max(0.0, height() - top() - kBottom);
    m_close->move(int(std::lround(width() - kSide - kClose)), int(std::lround(top() + (rowHeight - kClose) / 2)));
}

void TurnSummaryView::resizeEvent(QResizeEvent*) { place(); }

void TurnSummaryView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF badge = badgeRect();
    // A summary without a valid tint is painted in white.
    const QColor tint = m_summary.tint.isValid() ? m_summary.tint : QColor(Qt::white);
    if (m_summary.image && !m_summary.image->isNull()) {
        const QRectF picture(badge.center() - QPointF(25, 25), QSizeF(50, 50));
        // Scaled to 100 for a square of 50, which leaves enough pixels for a screen of double
        // density.
        p.drawImage(picture, m_summary.image->scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // A circle of 20 that reaches 3 past the badge's right and bottom edges.
        const QRectF flame(badge.right() - 20 + 3, badge.bottom() - 20 + 3, 20, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(flame);
        Symbols::draw(p, QStringLiteral("flame.fill"), flame, 10, Qt::white);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(Look::withOpacity(tint, 0.2));
        p.drawEllipse(badge);
        ClaudeMark::draw(p, QRectF(badge.center() - QPointF(13, 13), QSizeF(26, 26)), tint);
    }

    const QRectF column = columnRect();
    const QFont small = smallFont();
    const QFontMetricsF sm(small);
    double y = column.top();
    p.setFont(small);
    p.setPen(Look::secondaryText());
    p.drawText(QRectF(column.left(), y, column.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(m_summary.header, Qt::ElideRight, column.width()));
    y += sm.height() + 2;

    const ValueLine line = valueLine();
    const QFont value = valueFont(line.valueSize);
    const QFontMetricsF vm(value);
    // The line keeps its full-size height even for a shrunk value, so the detail line below does
    // not move and the column matches columnRect().
    const double valueHeight = QFontMetricsF(valueFont(kValueSize)).height();
    // Centres the font in use within that height. The label is drawn on the same baseline, so both
    // stand on one line despite their different sizes.
    const double baseline = y + (valueHeight - vm.height()) / 2 + vm.ascent();
    p.setFont(value);
    p.setPen(Qt::white);
    p.drawText(QPointF(column.left(), baseline), line.value);
    if (!line.label.isEmpty()) {
        p.setFont(labelFont());
        p.setPen(Look::secondaryText());
        p.drawText(QPointF(column.left() + line.valueWidth + kValueGap, baseline), line.label);
    }
    y += valueHeight + 2;

    p.setFont(small);
    p.setPen(Look::secondaryText());
    p.drawText(QRectF(column.left(), y, column.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(m_summary.detail, Qt::ElideRight, column.width()));
}

void TurnSummaryView::enterEvent(QEnterEvent*) { m_turns.holdDismiss(); }

void TurnSummaryView::leaveEvent(QEvent*) { m_turns.armDismiss(1); }

void TurnSummaryView::mousePressEvent(QMouseEvent* event) {
    // A press with another button clears the flag, so only a left press can begin a click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TurnSummaryView::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is reset on every release, even one that does not count. A click needs a left press
    // that began here and a left release still inside, so dragging out cancels it.
    if (!std::exchange(m_pressed, false) || event->button() != Qt::LeftButton || !rect().contains(event->pos())) return;
    Haptic::tap();
    // A copy: closing replaces the island's face, and this view with it.
    const std::function<void()> action = m_summary.action;
    // Taken before the action runs: if the action removes this view, m_turns can no longer be read
    // through it, while the object it refers to can still be closed.
    AgentTurns& turns = m_turns;
    if (action) action();
    turns.close();
}
