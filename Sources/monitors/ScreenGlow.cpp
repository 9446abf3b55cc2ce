#include "monitors/ScreenGlow.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Compositing.h"
#include "platform/x11/TranslucentWindow.h"
#include "platform/x11/X11.h"
#include "ui/Glow.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

QList<QPointer<QWidget>>& live() {
    static QList<QPointer<QWidget>> list;
    return list;
}

// The stroke's path inside a rectangle: inset by half the line so it stays on the screen.
QPainterPath strokePath(const QRectF& r) {
    QPainterPath path;
    const double half = ScreenGlow::kLine / 2;
    path.addRoundedRect(r.adjusted(half, half, -half, -half), ScreenGlow::kCorner, ScreenGlow::kCorner);
    return path;
}

// The stroke's own outline, for the solid ring: its outer edge rounds by the corner plus half the
// line, its inner edge by the corner less half the line.
QPainterPath ringEdge(const QRectF& r, bool inner) {
    const double half = ScreenGlow::kLine / 2, inset = inner ? ScreenGlow::kLine : 0;
    const double corner = inner ? ScreenGlow::kCorner - half : ScreenGlow::kCorner + half;
    QPainterPath path;
    path.addRoundedRect(r.adjusted(inset, inset, -inset, -inset), corner, corner);
    return path;
}

QPainterPath ringPath(const QRectF& r) { return ringEdge(r, false).subtracted(ringEdge(r, true)); }

constexpr int kFrameMs = 33;

} // namespace

namespace ScreenGlow {

double opacity(double t) {
    if (t <= 0) return 0;
    const double rise = t < 0.4 ? QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t / 0.4) : 1;
    const double fall = t <= 1.2   ? 0
                        : t >= 2.4 ? 1
                                   : QEasingCurve(QEasingCurve::InCubic).valueForProgress((t - 1.2) / 1.2);
    return 0.9 * rise * (1 - fall);
}

QImage ring(const QSize& pixels, const QColor& color) {
    static QHash<QString, QImage> made;
    const QString key = QStringLiteral("%1x%2 %3").arg(pixels.width()).arg(pixels.height()).arg(color.rgba());
    if (const auto it = made.constFind(key); it != made.cend()) return *it;
    QImage stroke(pixels, QImage::Format_ARGB32_Premultiplied);
    stroke.fill(Qt::transparent);
    {
        QPainter p(&stroke);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, kLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(strokePath(QRectF(QPointF(), QSizeF(pixels))));
    }
    // The blur grows the image by its radius on every side; the screen shows the middle.
    const QImage blurred = Glow::blurred(stroke, kBlur);
    const int grown = (blurred.width() - pixels.width()) / 2;
    QImage out = blurred.copy(QRect(QPoint(grown, (blurred.height() - pixels.height()) / 2), pixels));
    if (made.size() > 8) made.clear();
    made.insert(key, out);
    return out;
}

QList<QWidget*> windows() {
    QList<QWidget*> out;
    for (const auto& w : live())
        if (w) out << w.data();
    return out;
}

void flash(const QColor& color) {
    if (!Defaults::shared().boolValue(QStringLiteral("battery.screenGlow"))) return;
    const bool composed = Compositing::shared().active();
    for (QScreen* screen : QGuiApplication::screens()) {
        auto* w = new GlowView(color, composed);
        w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowTitle(QStringLiteral("Lumbra Glow"));
        // Without a compositor the window is cut to the ring: never a filled screen.
        new TranslucentWindow(w, [w]() -> std::optional<QRegion> { return w->ringRegion(); });
        // Each X screen of its own is a desktop apart: the window must be made on it.
        w->setScreen(screen);
        w->setGeometry(screen->geometry());
        w->show();
        if (X11::available()) X11::setInputShape(w->winId(), {});
        w->raise();
        live() << QPointer<QWidget>(w);
        QPointer<QWidget> guard(w);
        Clock::current().after(kLifetime, w, [guard] {
            if (!guard) return;
            live().removeAll(guard);
            guard->close();
        });
    }
}

} // namespace ScreenGlow

GlowView::GlowView(const QColor& color, bool composed, QWidget* parent)
    : QWidget(parent), m_color(color), m_composed(composed), m_start(Clock::current().msecsSinceEpoch()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_composed) {
        // The fade is drawn frame by frame until the window leaves.
        auto* frames = new QTimer(this);
        frames->setInterval(kFrameMs);
        connect(frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        frames->start();
    }
}

QRegion GlowView::ringRegion() const {
    return TranslucentWindow::regionOf(ringEdge(QRectF(rect()), false)) -
           TranslucentWindow::regionOf(ringEdge(QRectF(rect()), true));
}

double GlowView::shownOpacity() const {
    return ScreenGlow::opacity(double(Clock::current().msecsSinceEpoch() - m_start) / 1000);
}

void GlowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_composed) {
        // Solid, without blur: the bounding shape keeps it to the ring.
        p.fillPath(ringPath(QRectF(rect())), m_color);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QImage image = ScreenGlow::ring((QSizeF(size()) * ratio).toSize(), m_color);
    image.setDevicePixelRatio(ratio);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(shownOpacity());
    p.drawImage(QPointF(0, 0), image);
}
