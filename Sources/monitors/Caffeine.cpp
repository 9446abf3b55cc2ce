#include "monitors/Caffeine.h"

#include "core/NotchModel.h"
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
    if (!m_active) {
        keepAwake(std::nullopt);
        return;
    }
    stop();
    NotchModel::shared().flash(HUD::message("cup.and.saucer", "Caffeine Off"), 1.5);
}

void Caffeine::keepAwake(std::optional<int> minutes) {
    std::optional<QDateTime> until;
    if (minutes) until = now().addSecs(qint64(*minutes) * 60);
    start(until);
    NotchModel& island = NotchModel::shared();
    if (!m_active) {
        island.flash(HUD::message("exclamationmark.triangle.fill", "Keep-awake is unavailable",
                                  NamedColors::color(NamedColor::Orange)),
                     1.5);
        return;
    }
    const QColor yellow = NamedColors::color(NamedColor::Yellow);
    const QString text = m_until ? QStringLiteral("Caffeine until ") +
                                       QLocale().toString(m_until->toLocalTime().time(), QLocale::ShortFormat)
                                 : QStringLiteral("Caffeine On");
    island.flash(HUD::message("cup.and.saucer.fill", text, yellow), 1.5);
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
