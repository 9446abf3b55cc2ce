/*
 * Keeps the server time of the latest press and uses it to ask the window manager for the
 * keyboard. PressWatch reads the times from Qt's event stream, and noteUserTime() also takes them
 * from callers whose presses Qt never sees; both end in g_latest, which only moves forward.
 * activate() reads it back and stamps the window and the request with it. watch() has to run once
 * the application object exists, or only times noted by callers count.
 */
#include "platform/x11/WindowActivation.h"

#include "platform/x11/X11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <atomic>
#include <cstdlib>

namespace WindowActivation {

namespace {

std::atomic<uint32_t> g_latest{0};

// Watches without taking anything: every event goes on to Qt.
class PressWatch : public QAbstractNativeEventFilter {
public:
    explicit PressWatch(uint8_t xinput) : m_xinput(xinput) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_KEY_PRESS: noteUserTime(reinterpret_cast<const xcb_key_press_event_t*>(event)->time); break;
        case XCB_BUTTON_PRESS: noteUserTime(reinterpret_cast<const xcb_button_press_event_t*>(event)->time); break;
        case XCB_GE_GENERIC: {
            // Qt reads the pointer through XInput 2, whose presses come as generic events.
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            // Generic events of different extensions can have the same event_type, so the major
            // opcode decides whose it is; 0 means the server has no XInput.
            if (m_xinput == 0 || ge->extension != m_xinput) break;
            if (ge->event_type == XCB_INPUT_BUTTON_PRESS || ge->event_type == XCB_INPUT_KEY_PRESS ||
                ge->event_type == XCB_INPUT_TOUCH_BEGIN)
                noteUserTime(reinterpret_cast<const xcb_input_button_press_event_t*>(event)->time);
            break;
        }
        default: break;
        }
        return false;
    }

private:
    uint8_t m_xinput;
};

// Qt may keep the user time on a helper window that the main window names.
xcb_window_t userTimeWindow(xcb_window_t window) {
    const QList<uint32_t> named = X11::cardinals(window, "_NET_WM_USER_TIME_WINDOW", XCB_ATOM_WINDOW, 1);
    return named.isEmpty() || named.first() == 0 ? window : named.first();
}

} // namespace

// The unsigned difference is read as signed: 5 against 0xFFFFFFF0 gives 21, so 5 is later although
// smaller. This holds for times less than about 24 days apart.
bool later(uint32_t a, uint32_t b) { return int32_t(a - b) > 0; }

void noteUserTime(uint32_t time) {
    if (time == XCB_CURRENT_TIME) return;
    uint32_t seen = g_latest.load();
    // A failed exchange reloads `seen`, so the comparison is made again and a newer time stored by
    // another thread is not overwritten.
    while ((seen == 0 || later(time, seen)) && !g_latest.compare_exchange_weak(seen, time)) {}
}

uint32_t userTime() { return g_latest.load(); }

void watch() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance() || !X11::available()) return;
    // Set only after the checks, so a call made too early can be repeated. The filter is static
    // because Qt keeps just a pointer to it.
    installed = true;
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(X11::connection(), &xcb_input_id);
    static PressWatch filter(xinput && xinput->present ? xinput->major_opcode : 0);
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

void activate(QWidget* window) {
    if (!window) return;
    window = window->window();
    if (!window->isVisible()) window->show();
    window->raise();
    const uint32_t time = userTime();
    xcb_connection_t* c = X11::available() ? X11::connection() : nullptr;
    if (!c || time == 0) {
        window->activateWindow();
        return;
    }
    const auto w = xcb_window_t(window->winId());
    // The user time goes out before the request, so the window manager can already find it on the
    // window when it weighs the activation.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, userTimeWindow(w), X11::atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL,
                        32, 1, &time);
    const uint32_t sourceApplication = 1;
    X11::sendToRoot(c, X11::rootWindow(), w, X11::atom("_NET_ACTIVE_WINDOW"), {sourceApplication, time, 0});
    xcb_flush(c);
}

} // namespace WindowActivation
