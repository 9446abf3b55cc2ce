#pragma once

#include "core/NotchModel.h"
#include "platform/x11/Screens.h"

#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <optional>

class NotchPanel;

// Puts the notch panel on the display chosen by "showOn" and tells the island model that display's
// frame and notch. Called at launch, on every screen-parameters change and when "showOn" changes.
namespace NotchPlacement {

// The panel's frame: as wide as the display up to this width, always this high; it holds every
// island size. A parameter so it can grow to the largest island a display allows.
inline constexpr QSizeF kFrame{1100, 700};

// Centred on the display and hanging from its top edge.
QRect panelFrame(const QRectF& screen, QSizeF frame = kFrame);

struct Placement {
    QRectF screen;
    QSizeF notch;
    QRect frame;
};
// The placement a "showOn" value gives on these displays; none without displays.
std::optional<Placement> compute(const QString& showOn, const QList<ScreenInfo>& screens, QSizeF frame = kFrame);

// With no display at all nothing changes (false). The panel may be null: the model is still told.
bool place(NotchPanel* panel, NotchModel& model = NotchModel::shared(), QSizeF frame = kFrame);

} // namespace NotchPlacement
