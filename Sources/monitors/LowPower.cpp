#include "monitors/LowPower.h"

#include "platform/files/Defaults.h"
#include "platform/session/PowerProfiles.h"

namespace LowPower {

namespace {
const QString kKey = QStringLiteral("battery.lowPowerMode");
const QString kSaver = QStringLiteral("power-saver");
} // namespace

Mirror::Mirror(Defaults& defaults, PowerProfiles& profiles, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_profiles(profiles) {
    connect(&m_profiles, &PowerProfiles::requested, this, &Mirror::finished);
    connect(&m_profiles, &PowerProfiles::activeChanged, this, [this] {
        if (m_last) readSystem();
    });
    connect(&m_profiles, &PowerProfiles::ready, this, [this] {
        if (m_startAsked && !m_last) readSystem();
    });
}

bool Mirror::systemOn() const { return m_profiles.active() == kSaver; }

void Mirror::readSystem() {
    if (const auto active = m_profiles.active(); active && *active != kSaver) m_before = *active;
    m_last = systemOn();
    if (m_defaults.boolValue(kKey) != *m_last) m_defaults.set(kKey, *m_last);
    emit settled();
}

void Mirror::start() {
    if (std::exchange(m_startAsked, true)) return;
    // The daemon is found on a worker; the mirror starts once it has answered (or is known absent).
    if (m_profiles.started())
        readSystem();
    else
        m_profiles.start();
}

void Mirror::sync() {
    const bool wanted = m_defaults.boolValue(kKey);
    if (!m_last || wanted == *m_last || m_applying) return;
    m_last = wanted;
    if (m_profiles.active() && systemOn() == wanted) return;
    m_applying = true;
    ++m_requests;
    m_profiles.request(wanted ? kSaver : m_before);
}

void Mirror::finished(bool ok) {
    if (!m_applying) return;
    m_applying = false;
    // A refused request, or none that could be sent: the setting shows the real state again. On
    // success the daemon's change notice brings the new state.
    if (!ok) readSystem();
    emit settled();
}

Mirror& shared() {
    static Mirror* mirror = new Mirror(Defaults::shared(), *new PowerProfiles);
    return *mirror;
}

void start() { shared().start(); }

void sync() { shared().sync(); }

} // namespace LowPower
