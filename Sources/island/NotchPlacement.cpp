/*
 * Chooses the display and computes the panel's rectangle there from plain arguments, then applies
 * both to the live model and panel.
 */
#include "island/NotchPlacement.h"

#include "core/ShowOn.h"
#include "island/NotchPanel.h"

#include <algorithm>

namespace NotchPlacement {

// A 1920 wide screen at x = 0 gives a 1100 wide frame x = 410; a 1024 wide one is filled.
QRect panelFrame(const QRectF& screen, QSizeF frame) {
    const double width = std::min(screen.width(), frame.width());
    return QRectF(screen.center().x() - width / 2, screen.top(), width, frame.height()).toRect();
}

std::optional<Placement> compute(const QString& showOn, const QList<ScreenInfo>& screens, QSizeF frame) {
    const auto at = Screens::notchScreen(showOn, screens);
    if (!at) return std::nullopt;
    const ScreenInfo& s = screens[*at];
    return Placement{s.geometry, Screens::notchSize(s), panelFrame(s.geometry, frame)};
}

bool place(NotchPanel* panel, NotchModel& model, QSizeF frame) {
    const auto p = compute(ShowOn::chosen(), Screens::current(), frame);
    if (!p) return false;
    // The model comes first: setFrame() fits the window at once, using the model's hit rectangle.
    model.setScreen(p->screen);
    model.setNotch(p->notch);
    if (panel) {
        panel->setFrame(p->frame);
        panel->update();
    }
    return true;
}

} // namespace NotchPlacement
