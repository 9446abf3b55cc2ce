/*
 * Paints the applications around a circle and turns pointer positions into entries. Painting and
 * hit testing both take their places from itemCentre, so they agree. The icons are looked up in
 * the constructor into a list parallel to the applications, and the two must keep the same order.
 * The hover is stored as an id, and a move repaints only when that id changes.
 */
#include "desktop/WheelView.h"

#include "ui/Look.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

WheelView::WheelView(QList<WheelApp> apps, QWidget* parent) : QWidget(parent), m_apps(std::move(apps)) {
    setFixedSize(kSize, kSize);
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    for (const WheelApp& app : m_apps) m_icons << iconFor(app);
}

QIcon WheelView::iconFor(const WheelApp& app) {
    QStringList names{app.icon};
    if (app.running) names << app.id << app.name.toLower();
    for (const QString& name : names) {
        if (name.isEmpty() || name.startsWith(QLatin1String("pid:"))) continue;
        if (QDir::isAbsolutePath(name)) {
            if (QFileInfo(name).isFile()) return QIcon(name);
            // A file that is gone does not end the search; the next name gets its turn.
            continue;
        }
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull()) return themed;
    }
    return {};
}

QPointF WheelView::itemCentre(int index, int count) {
    // Angle 0 points right, so a quarter turn is taken off to start at the top; y grows downwards,
    // which makes the order clockwise. Of four items, the first sits at (170, 46) and the second
    // at (294, 170).
    const double theta = double(index) / std::max(count, 1) * 2 * std::numbers::pi - std::numbers::pi / 2;
    return QPointF(kSize / 2.0 + kRadius * std::cos(theta), kSize / 2.0 + kRadius * std::sin(theta));
}

QString WheelView::centreText() const {
    if (m_hovered)
        for (const WheelApp& a : m_apps)
            if (a.id == *m_hovered) return a.name;
    return QStringLiteral("Launcher");
}

std::optional<int> WheelView::itemAt(QPointF p) const {
    for (int i = 0; i < m_apps.size(); ++i) {
        // The box has the size of a hovered icon whether or not it is hovered, so growing and
        // shrinking cannot make the hover flicker at the edge. With twelve items some neighbouring
        // boxes overlap, and the lower index wins.
        const QPointF d = p - itemCentre(i, int(m_apps.size()));
        // The icon and the dot under it.
        if (std::abs(d.x()) <= 27 && d.y() >= -27 && d.y() <= 33) return i;
    }
    return std::nullopt;
}

void WheelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel outline inside the widget.
    const QRectF disc(0.5, 0.5, kSize - 1, kSize - 1);
    p.setPen(QPen(Look::white(0.12), 1));
    p.setBrush(Look::black(0.88));
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::white(0.05));
    p.drawEllipse(QPointF(kSize / 2.0, kSize / 2.0), 60, 60);

    p.setPen(Qt::white);
    const QFont label = Look::font(13, QFont::DemiBold);
    p.setFont(label);
    const QString text = QFontMetrics(label).elidedText(centreText(), Qt::ElideRight, 110);
    p.drawText(QRectF(kSize / 2.0 - 55, kSize / 2.0 - 12, 110, 24), Qt::AlignCenter, text);

    for (int i = 0; i < m_apps.size(); ++i) {
        const WheelApp& app = m_apps[i];
        const QPointF c = itemCentre(i, int(m_apps.size()));
        const double side = m_hovered == app.id ? 54 : 44;
        const QIcon& icon = m_icons[i];
        // Raised by 3 to make room for the dot: a 44-pixel icon ends 19 below the centre and its
        // dot sits at 23.
        const QRectF box(c.x() - side / 2, c.y() - side / 2 - 3, side, side);
        if (!icon.isNull()) {
            icon.paint(&p, box.toRect());
        } else {
            QPainterPath tile;
            tile.addRoundedRect(box, 10, 10);
            p.fillPath(tile, Look::white(0.15));
            p.setPen(Qt::white);
            p.setFont(Look::font(int(side / 2.2), QFont::DemiBold));
            p.drawText(box, Qt::AlignCenter, app.name.left(1).toUpper());
        }
        if (app.running) {
            p.setPen(Qt::NoPen);
            p.setBrush(Look::white(0.7));
            p.drawEllipse(QPointF(c.x(), box.bottom() + 4), 2, 2);
        }
    }
}

void WheelView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<int> i = itemAt(event->position());
    const std::optional<QString> id = i ? std::optional(m_apps[*i].id) : std::nullopt;
    if (id != m_hovered) {
        m_hovered = id;
        update();
    }
}

void WheelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const std::optional<int> i = itemAt(event->position())) emit clicked(m_apps[*i]);
}

void WheelView::leaveEvent(QEvent*) {
    // No move arrives once the pointer is outside, so the hover has to be cleared here.
    if (!m_hovered) return;
    m_hovered.reset();
    update();
}
