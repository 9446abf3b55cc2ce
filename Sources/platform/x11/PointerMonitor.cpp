#include "platform/x11/PointerMonitor.h"

#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

int ClickCounter::press(qint64 ms, QPointF at) {
    const bool again =
        m_count > 0 && ms >= m_lastMs && ms - m_lastMs <= m_intervalMs && QLineF(at, m_lastAt).length() <= m_distance;
    m_count = again ? m_count + 1 : 1;
    m_lastMs = ms;
    m_lastAt = at;
    return m_count;
}

Qt::MouseButton PointerMonitor::buttonOf(uint32_t xButton) {
    switch (xButton) {
    case 1: return Qt::LeftButton;
    case 2: return Qt::MiddleButton;
    case 3: return Qt::RightButton;
    default: break;
    }
    // From 8 on the extra buttons follow one another: back, forward, then the third extra one.
    if (xButton < 8 || xButton > 31) return Qt::NoButton;
    return Qt::MouseButton(uint32_t(Qt::BackButton) << (xButton - 8));
}

namespace {
ClickCounter desktopClicks() {
    const QStyleHints* hints = QGuiApplication::styleHints();
    return {hints ? hints->mouseDoubleClickInterval() : 400, double(hints ? hints->mouseDoubleClickDistance() : 5)};
}
} // namespace

PointerMonitor::PointerMonitor(QObject* parent) : QObject(parent), m_clicks(desktopClicks()) {
    pointerLocation = [] { return QPointF(QCursor::pos()); };
}

PointerMonitor::~PointerMonitor() {
    if (m_started && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
        if (m_global) QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool PointerMonitor::start(QString* why) {
    if (!m_started) {
        m_started = true;
        QCoreApplication::instance()->installEventFilter(this);
        m_global = startGlobal();
        if (!m_global) qInfo("global pointer monitor unavailable: %s", qPrintable(m_why));
    }
    if (!m_global && why) *why = m_why;
    return m_global;
}

bool PointerMonitor::startGlobal() {
    xcb_connection_t* c = X11::connection();
    if (!c) {
        m_why = X11::unavailableReason();
        return false;
    }
    if (!X11Keyboard::hasXInput2()) {
        m_why = "the X server has no XInput 2";
        return false;
    }
    xcb_generic_error_t* error = nullptr;
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    error = xcb_request_check(c, xcb_input_xi_select_events_checked(c, X11::rootWindow(), 1, &mask.head));
    if (error) {
        m_why = QString("the X server refused raw pointer events (error %1)").arg(error->error_code);
        std::free(error);
        return false;
    }
    m_xiOpcode = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_why.clear();
    return true;
}

bool PointerMonitor::eventFilter(QObject* watched, QEvent* event) {
    // Each move reaches the window first and then its widget; count it once, at the window. A
    // pointer that crosses a window's edge counts too: a warp (by another program, a window manager
    // or a script) makes no raw motion, and its enter or leave is all that tells the pointer went.
    const QEvent::Type t = event->type();
    if ((t == QEvent::MouseMove || t == QEvent::Enter || t == QEvent::Leave) && watched->isWindowType()) schedule();
    return false;
}

bool PointerMonitor::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_GE_GENERIC) return false;
    auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(event);
    if (ge->extension != m_xiOpcode) return false;
    if (ge->event_type == XCB_INPUT_RAW_MOTION) {
        schedule();
    } else if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS || ge->event_type == XCB_INPUT_RAW_BUTTON_RELEASE) {
        // Press and release share one layout.
        const auto* raw = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event);
        // A touch screen's or a smooth wheel's imitated presses come besides their own events.
        if (raw->flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED) return false;
        const Qt::MouseButton b = buttonOf(raw->detail);
        if (b == Qt::NoButton) return false;
        if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
            if (b == Qt::LeftButton) {
                m_leftDown = true;
                // The server's time of the press; the place is where the pointer is as it is handled.
                m_clicks.press(raw->time, pointerLocation());
            }
            QMetaObject::invokeMethod(
                this, [this, b] { emit pressed(b, pointerLocation()); }, Qt::QueuedConnection);
        } else if (b == Qt::LeftButton) {
            if (!m_leftDown) return false;
            m_leftDown = false;
            // After any drag still queued, so the release comes last.
            QMetaObject::invokeMethod(
                this,
                [this, clicks = m_clicks.count()] {
                    const QPointF at = pointerLocation();
                    emit leftReleased(at);
                    emit leftUp(at, clicks);
                    emit released(Qt::LeftButton, at);
                },
                Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                this, [this, b] { emit released(b, pointerLocation()); }, Qt::QueuedConnection);
        }
    }
    return false;
}

void PointerMonitor::schedule() {
    if (m_scheduled) return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &PointerMonitor::flush, Qt::QueuedConnection);
}

void PointerMonitor::flush() {
    m_scheduled = false;
    const QPointF at = pointerLocation();
    emit moved(at);
    if (m_leftDown) emit leftDragged(at);
}
