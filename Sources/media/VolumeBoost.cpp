#include "media/VolumeBoost.h"

#include "platform/Defaults.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kLevelKey = QStringLiteral("volumeBoost.level");
}

VolumeBoost& VolumeBoost::shared() {
    static VolumeBoost* instance = new VolumeBoost(Defaults::shared());
    return *instance;
}

VolumeBoost::VolumeBoost(Defaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults) {
    // Anything but a stored number means no boost.
    bool ok = false;
    const double stored = m_defaults.object(kLevelKey).toDouble(&ok);
    if (ok && std::isfinite(stored)) m_level = std::clamp(stored, 1.0, 3.0);
}

void VolumeBoost::setLevel(double level) {
    level = std::clamp(level, 1.0, 3.0);
    m_defaults.set(kLevelKey, level);
    if (m_level == level) return;
    m_level = level;
    emit levelChanged(level);
}

// Nothing to build the boost on yet; the level is left as stored so a later backend picks it up.
void VolumeBoost::apply() {}
