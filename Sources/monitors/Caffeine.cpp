#include "monitors/Caffeine.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QLocale>

namespace {
const QString kOnKey = QStringLiteral("caffeine.on");
}

Caffeine& Caffeine::shared() {
    static Caffeine* instance = new Caffeine(Defaults::shared());
    return *instance;
}

Caffeine::Caffeine(Defaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults) {}

QString Caffeine::statusText() const {
    if (!m_active) return QStringLiteral("Inactive");
    if (!m_until) return QStringLiteral("Active");
    return QStringLiteral("Until ") + QLocale().toString(m_until->toLocalTime().time(), QLocale::ShortFormat);
}

// Without an inhibitor nothing keeps the display awake, so the model does not turn active.
void Caffeine::start(std::optional<QDateTime>) {}

void Caffeine::stop() {
    setActive(false);
    setUntil(std::nullopt);
    if (m_defaults.boolValue(kOnKey)) m_defaults.set(kOnKey, false);
}

void Caffeine::tick() {
    if (m_until && now() >= *m_until) stop();
}

void Caffeine::toggle() {
    if (m_active)
        stop();
    else
        start(std::nullopt);
}

void Caffeine::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged(active);
}

void Caffeine::setUntil(std::optional<QDateTime> until) {
    if (m_until == until) return;
    m_until = until;
    emit untilChanged();
}
