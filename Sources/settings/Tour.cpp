#include "settings/Tour.h"

#include "core/NotchModel.h"

// Nothing to show yet, so "tour.seen" is left alone: the real tour still runs on its first launch.
void Tour::startIfFirstLaunch() {}

// Asked for by name (the menu's "Feature Tour…"): say so rather than do nothing.
void Tour::start() {
    NotchModel::shared().flashNotAvailable(QStringLiteral("sparkles"), QStringLiteral("The feature tour"));
}
