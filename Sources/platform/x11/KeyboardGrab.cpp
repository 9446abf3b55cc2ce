#include "platform/x11/KeyboardGrab.h"

#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"

#include <QCoreApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

KeyboardGrab::KeyboardGrab(QObject* parent) : QObject(parent) {}

KeyboardGrab::~KeyboardGrab() { release(); }

KeyboardGrab::Result KeyboardGrab::take() {
    if (m_active) return Result::Taken;
    if (!X11::available()) return Result::NoX11;
    if (!m_window) {
        // Override-redirect, so it is viewable as soon as it is mapped (a grab needs that) and the
        // window manager never shows, focuses or lists it.
        m_window = std::make_unique<QWindow>();
        m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        m_window->setGeometry(-10, -10, 1, 1);
    }
    m_window->show();
    xcb_connection_t* c = X11::connection();
    const auto window = xcb_window_t(m_window->winId());
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (!ok) {
        m_window->hide();
        return Result::Refused;
    }
    m_keysyms = X11Keyboard::keysyms();
    m_active = true;
    QCoreApplication::instance()->installNativeEventFilter(this);
    return Result::Taken;
}

void KeyboardGrab::release() {
    if (!m_active) return;
    m_active = false;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t* c = X11::connection()) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    if (m_window) m_window->hide();
}

bool KeyboardGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_active || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    if (type == XCB_KEY_PRESS) {
        const quint32 keysym = m_keysyms[reinterpret_cast<const xcb_key_press_event_t*>(event)->detail];
        QMetaObject::invokeMethod(
            this, [this, keysym] { emit keyPressed(keysym); }, Qt::QueuedConnection);
    }
    return true; // swallowed, whatever the holder makes of it
}
