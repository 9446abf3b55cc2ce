#include "platform/x11/OverlayWindow.h"

#include "platform/x11/X11.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace OverlayWindow {

void prepare(QWidget* window, TranslucentWindow::Drawn drawn) {
    window->setWindowFlags(window->windowFlags() | kFlags);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    new TranslucentWindow(window, std::move(drawn));
}

void setInputRegion(QWidget* window, const QRegion& region) {
    const WId id = window->internalWinId();
    if (!X11::available() || !id) return;
    X11::setInputShape(id, X11::devicePixels(region & QRegion(window->rect()), window->devicePixelRatioF()));
}

bool overrideRedirect(WId window) {
    if (!X11::available() || !window) return false;
    xcb_connection_t* c = X11::connection();
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, uint32_t(window)), nullptr);
    if (!reply) return false;
    const bool on = reply->override_redirect;
    std::free(reply);
    return on;
}

} // namespace OverlayWindow
