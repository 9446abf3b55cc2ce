#include "monitors/Caffeine.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/KeepAwake.h"

#include <QLocale>

namespace {
const QString kOnKey = QStringLiteral("caffeine.on");
}

Caffeine& Caffeine::shared() {
    static Caffeine* instance = new Caffeine(Defaults::shared());
    return *instance;
}

const QList<Caffeine::Duration>& Caffeine::durations() {
    static const QList<Duration> list{
        {15, "15 minutes"}, {30, "30 minutes"}, {60, "1 hour"}, {120, "2 hours"}, {240, "4 hours"}};
    return list;
}

Caffeine::Caffeine(Defaults& defaults, QObject* parent) : Caffeine(defaults, KeepAwake::shared(), parent) {}

Caffeine::Caffeine(Defaults& defaults, KeepAwake& keepAwake, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_keepAwake(keepAwake) {
    connect(&keepAwake, &KeepAwake::failed, this, &Caffeine::refused);
}

QString Caffeine::statusText() const {
    if (!m_active) return QStringLiteral("Inactive");
    if (!m_until) return QStringLiteral("Active");
    return QStringLiteral("Until ") + QLocale().toString(m_until->toLocalTime().time(), QLocale::ShortFormat);
}

void Caffeine::start(std::optional<QDateTime> until) {
    if (!m_active) {
        if (!m_keepAwake.available()) {
            // Nothing would keep the display awake; ask again so that a desktop that came later counts.
            m_keepAwake.probe();
            return;
        }
        m_keepAwake.hold();
    }
    setActive(true);
    setUntil(until);
    if (!until && !m_defaults.boolValue(kOnKey)) m_defaults.set(kOnKey, true);
}

void Caffeine::stop() {
    if (m_active) m_keepAwake.release();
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

// The system refused the hold: ending as stop does keeps the island, the settings switch and the
// stored wish from claiming a keep-awake that is not there.
void Caffeine::refused() {
    if (m_active) stop();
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
