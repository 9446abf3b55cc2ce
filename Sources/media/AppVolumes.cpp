#include "media/AppVolumes.h"

#include "core/NotchModel.h"
#include "platform/Defaults.h"
#include "platform/PulseAudio.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kLevelsKey = QStringLiteral("mixer.levels");
}

// TODO(stream gains): the taps are built with the stream-volume work.
std::unique_ptr<AppTap> AppTap::make(Selects, float, const QString&) { return nullptr; }
AppTap::~AppTap() = default;
void AppTap::setGain(float value) { m_gain->value.store(value, std::memory_order_relaxed); }
void AppTap::stop() {}
void AppTap::limit(std::span<AudioBuffer>, Limiter&) {}
std::optional<QString> AppTap::defaultOutputUID() { return std::nullopt; }

AppVolumes& AppVolumes::shared() {
    static AppVolumes* instance = new AppVolumes(PulseAudio::shared(), NotchModel::shared(), Defaults::shared());
    return *instance;
}

AppVolumes::AppVolumes(PulseAudio& pulse, NotchModel& notch, Defaults& defaults, QObject* parent)
    : QObject(parent), m_pulse(pulse), m_notch(notch), m_defaults(defaults) {
    const QVariantMap stored = m_defaults.map(kLevelsKey);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        bool ok = false;
        const double v = it.value().toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            m_levels.clear();
            break;
        }
        m_levels.insert(it.key(), std::clamp(v, 0.0, 1.0));
    }
}

AppVolumes::~AppVolumes() = default;

void AppVolumes::refresh() {}

void AppVolumes::publish(QList<Entry> entries) {
    if (entries == m_playing) return;
    m_playing = std::move(entries);
    emit playingChanged();
}

double AppVolumes::level(const QString& id) const { return m_levels.value(id, 1.0); }

void AppVolumes::set(double level, const Entry& entry) {
    level = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 1.0;
    m_levels.insert(entry.id, level);
    QVariantMap stored;
    for (auto it = m_levels.begin(); it != m_levels.end(); ++it) stored.insert(it.key(), it.value());
    m_defaults.set(kLevelsKey, stored);
    emit levelsChanged();
}

QList<quint32> AppVolumes::tappedObjects() const {
    QList<quint32> out;
    for (const auto& objects : m_tapObjects) out += objects;
    return out;
}

bool AppVolumes::claims(const PulseStream&) const { return false; }

void AppVolumes::stopAll() {
    for (const auto& tap : std::as_const(m_taps)) tap->stop();
    m_taps.clear();
    m_tapObjects.clear();
    m_tapPids.clear();
}
