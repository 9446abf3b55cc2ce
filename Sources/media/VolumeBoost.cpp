#include "media/VolumeBoost.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "media/AppVolumes.h"
#include "media/AudioDevices.h"
#include "media/StreamGains.h"
#include "platform/audio/LimiterSink.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {
const QString kLevelKey = QStringLiteral("volumeBoost.level");
}

VolumeBoost& VolumeBoost::shared() {
    static VolumeBoost* instance = [] {
        auto* boost = new VolumeBoost(Defaults::shared(), AppVolumes::shared(), NotchModel::shared());
        // A new default output: the boost follows it. Losing the server is no new output.
        QObject::connect(&AudioDevices::shared(), &AudioDevices::outputIDChanged, boost, [boost](quint32 id) {
            if (id != 0) boost->rebuild();
        });
        return boost;
    }();
    return *instance;
}

VolumeBoost::VolumeBoost(Defaults& defaults, AppVolumes& apps, NotchModel& notch, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_apps(apps), m_notch(notch) {
    // Anything but a stored number means no boost.
    bool ok = false;
    const double stored = m_defaults.object(kLevelKey).toDouble(&ok);
    if (ok && std::isfinite(stored)) m_level = std::clamp(stored, 1.0, 3.0);
    // The applications with a tap of their own leave it, or join it again.
    connect(&m_apps, &AppVolumes::tapsChanged, this, &VolumeBoost::rebuild);
    connect(&m_apps.gains().limiter(), &LimiterSink::changed, this, &VolumeBoost::limiterChanged);
}

bool VolumeBoost::unlimited() const {
    return on() && m_apps.gains().limiter().state() == LimiterSink::State::Unavailable;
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

void VolumeBoost::apply() {
    if (!on()) {
        if (m_tap) m_tap->stop();
        m_tap.reset();
        return;
    }
    if (m_tap) {
        m_tap->setGain(float(m_level));
        return;
    }
    // Everything but our own sounds and the applications that have a level of their own.
    const qint64 own = QCoreApplication::applicationPid();
    AppVolumes* apps = &m_apps;
    AppTap::Selects selects = [own, apps](const PulseStream& s) { return s.pid != own && !apps->claims(s); };
    m_tap = makeTap ? makeTap(std::move(selects), float(m_level))
                    : AppTap::make(m_apps.gains(), std::move(selects), float(m_level), QStringLiteral("Lumbra Boost"));
    if (m_tap) return;
    setStored(1.0);
    // Only a sound server with an output lets the streams be raised; no setting would help, so the
    // HUD offers none.
    m_notch.flash(HUD::message(QStringLiteral("exclamationmark.triangle.fill"),
                               QStringLiteral("Volume Boost needs a sound server with an output"),
                               NamedColors::color(NamedColor::Orange)));
}

void VolumeBoost::rebuild() {
    if (!m_tap) return;
    m_tap->stop();
    m_tap.reset();
    apply();
}
