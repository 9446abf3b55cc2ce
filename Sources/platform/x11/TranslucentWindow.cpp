#include "platform/x11/TranslucentWindow.h"

#include "platform/x11/Compositing.h"
#include "platform/x11/X11.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

// The visual is chosen when Qt makes the native window; only a new one can have another. QWidget
// keeps these two steps to itself.
// The window manager's frame and the server's new window may report other places on the way; the
// window goes back where it was.
struct NativeWindow : QWidget {
    static void remake(QWidget* w) {
        const QRect frame = w->geometry();
        (w->*(&NativeWindow::destroy))(true, true);
        (w->*(&NativeWindow::create))(0, true, true);
        w->setGeometry(frame);
    }
};

} // namespace

TranslucentWindow::TranslucentWindow(QWidget* window, Drawn drawn)
    : QObject(window), m_window(window), m_drawn(std::move(drawn)), m_alpha(Compositing::shared().active()) {
    // Clear areas are ours: transparent with an alpha channel, black without.
    window->setAttribute(Qt::WA_NoSystemBackground);
    window->setAttribute(Qt::WA_TranslucentBackground, m_alpha);
    window->installEventFilter(this);
    connect(&Compositing::shared(), &Compositing::activeChanged, this, &TranslucentWindow::setAlpha);
    if (window->testAttribute(Qt::WA_WState_Created)) {
        const bool shown = window->isVisible();
        NativeWindow::remake(window);
        if (shown) window->show();
    }
}

TranslucentWindow* TranslucentWindow::of(const QWidget* window) {
    return window ? window->findChild<TranslucentWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QRegion TranslucentWindow::regionOf(const QPainterPath& path) {
    return QRegion(path.toFillPolygon().toPolygon(), path.fillRule());
}

QRegion TranslucentWindow::bounding(const QRegion& drawn, bool alpha) {
    if (!alpha) return drawn;
    return drawn.united(drawn.translated(1, 0))
        .united(drawn.translated(-1, 0))
        .united(drawn.translated(0, 1))
        .united(drawn.translated(0, -1));
}

void TranslucentWindow::updateShape() {
    if (!m_drawn || !m_window->internalWinId() || !X11::available()) return;
    shapeTo(m_drawn());
    // The window has no background the server could fill newly shown parts with: they keep what
    // the screen showed before until the window paints them.
    m_window->update();
}

void TranslucentWindow::shapeTo(const std::optional<QRegion>& drawn) {
    const WId id = m_window->internalWinId();
    if (!id || !X11::available()) return;
    const QRegion all(m_window->rect());
    const qreal ratio = m_window->devicePixelRatioF();
    std::optional<QList<QRect>> shape;
    if (drawn) shape = X11::devicePixels(bounding(*drawn, m_alpha) & all, ratio);
    X11::setBoundingShape(id, shape);
    // Without a compositor nothing is blurred, and the property would only stay behind.
    std::optional<QList<QRect>> blur;
    if (m_alpha) blur = X11::devicePixels(drawn.value_or(all) & all, ratio);
    if (m_blur == blur) return;
    m_blur = blur;
    X11::setBlurBehind(id, blur);
}

void TranslucentWindow::setAlpha(bool on) {
    if (on == m_alpha) return;
    m_alpha = on;
    m_window->setAttribute(Qt::WA_TranslucentBackground, on);
    if (!m_window->testAttribute(Qt::WA_WState_Created)) return; // Qt picks the visual when it makes it
    const bool shown = m_window->isVisible();
    m_recreating = true;
    NativeWindow::remake(m_window);
    emit recreated();
    if (shown) m_window->show();
    m_recreating = false;
    m_window->update();
}

bool TranslucentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window->windowHandle() && watched != m_window) {
        // Mapped and taken by the window manager by now.
        if (event->type() == QEvent::Expose && !m_announced && m_window->windowHandle()->isExposed()) {
            m_announced = true;
            // Qt may have put its own (empty) mask over ours while it showed the window.
            updateShape();
            X11::announceInputShape(m_window->internalWinId());
        }
        return false;
    }
    if (watched != m_window) return false;
    switch (event->type()) {
    case QEvent::Paint:
        // Before the window paints itself: its clear areas would otherwise keep old pixels.
        if (!m_alpha) {
            QPainter p(m_window);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(static_cast<QPaintEvent*>(event)->rect(), Qt::black);
        }
        break;
    case QEvent::WinIdChange:
        if (const WId id = m_window->internalWinId()) {
            if (!m_alpha) X11::useDefaultColormap(id);
            X11::declineShadow(id);
            m_blur.reset();
            updateShape();
            if (X11::available()) m_window->windowHandle()->installEventFilter(this);
            m_announced = false;
        }
        break;
    case QEvent::Hide:
        // Hidden, the window leaves the window manager, which takes it anew on the next show.
        m_announced = false;
        break;
    case QEvent::Resize: updateShape(); break;
    default: break;
    }
    return false;
}
