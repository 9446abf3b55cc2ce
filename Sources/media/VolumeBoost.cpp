#include "media/VolumeBoost.h"

#include "core/NotchModel.h"
#include "media/AppVolumes.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kLevelKey = QStringLiteral("volumeBoost.level");
}

VolumeBoost& VolumeBoost::shared() {
    static VolumeBoost* instance = new VolumeBoost(Defaults::shared(), AppVolumes::shared(), NotchModel::shared());
    return *instance;
}

VolumeBoost::VolumeBoost(Defaults& defaults, AppVolumes& apps, NotchModel& notch, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_apps(apps), m_notch(notch) {
    // Anything but a stored number means no boost.
    bool ok = false;
    const double stored = m_defaults.object(kLevelKey).toDouble(&ok);
    if (ok && std::isfinite(stored)) m_level = std::clamp(stored, 1.0, 3.0);
}

VolumeBoost::~VolumeBoost() = default;

void VolumeBoost::setStored(double level) {
    m_defaults.set(kLevelKey, level);
    if (m_level == level) return;
    m_level = level;
    emit levelChanged(level);
}

void VolumeBoost::set(double level) {
    setStored(std::isfinite(level) ? std::clamp(level, 1.0, 3.0) : 1.0);
    apply();
}

// TODO(stream gains): the boost tap is built with the stream-volume work.
void VolumeBoost::apply() {}

void VolumeBoost::rebuild() {
    if (!m_tap) return;
    m_tap->stop();
    m_tap.reset();
    apply();
}
