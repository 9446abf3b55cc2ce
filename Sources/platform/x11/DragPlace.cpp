#include "platform/x11/DragPlace.h"

#include "platform/x11/TranslucentWindow.h"
#include "platform/x11/X11.h"

#include <QEvent>
#include <QWidget>

namespace {
// A drag moves a window many times a second; its place counts once it has rested this long.
constexpr int kRestMs = 300;
} // namespace

DragPlace::DragPlace(QWidget* window) : QObject(window), m_window(window), m_placed(window->pos()) {
    window->installEventFilter(this);
    if (auto* translucent = TranslucentWindow::of(window))
        connect(translucent, &TranslucentWindow::recreated, this, [this] {
            m_dragging = false;
            m_rest.stop();
            m_window->move(m_placed);
        });
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    m_rest.callOnTimeout(this, [this] {
        // Still held: the drag goes on.
        if (X11::pointerButtonHeld()) return m_rest.start();
        m_dragging = false;
        emit rested(m_placed);
    });
}

void DragPlace::pressed() { m_dragging = true; }

void DragPlace::place(const QPoint& at) {
    m_dragging = false;
    m_rest.stop();
    m_placed = at;
    m_window->move(at);
}

void DragPlace::flush() {
    if (!m_rest.isActive()) return;
    m_rest.stop();
    m_dragging = false;
    emit rested(m_placed);
}

bool DragPlace::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::Move) return false;
    const auto* translucent = TranslucentWindow::of(m_window);
    if (!m_dragging || (translucent && translucent->recreating()) || !m_window->isVisible() ||
        m_window->pos() == m_placed)
        return false;
    m_placed = m_window->pos();
    m_rest.start();
    return false;
}
