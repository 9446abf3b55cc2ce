#include "platform/session/LauncherBadges.h"

#include "platform/apps/DesktopEntries.h"

namespace {
constexpr auto kInterface = "com.canonical.Unity.LauncherEntry";
constexpr auto kScheme = "application://";
constexpr auto kSuffix = ".desktop";
} // namespace

LauncherBadges& LauncherBadges::shared() {
    static LauncherBadges* instance = new LauncherBadges;
    return *instance;
}

LauncherBadges::LauncherBadges(QObject* parent) : QObject(parent) {}

bool LauncherBadges::start(const QDBusConnection& bus) {
    if (m_listening) return true;
    if (!bus.isConnected()) return false;
    // Any sender, any path: each program announces from an object of its own.
    QDBusConnection connection = bus;
    m_listening = connection.connect(QString(), QString(), QLatin1String(kInterface), QStringLiteral("Update"), this,
                                     SLOT(onUpdate(QString, QVariantMap)));
    return m_listening;
}

bool LauncherBadges::start() { return start(QDBusConnection::sessionBus()); }

QString LauncherBadges::desktopID(const QString& appURI) {
    if (!appURI.startsWith(QLatin1String(kScheme))) return {};
    QString id = appURI.mid(int(qstrlen(kScheme)));
    if (id.endsWith(QLatin1String(kSuffix))) id.chop(int(qstrlen(kSuffix)));
    if (id.isEmpty() || !DesktopEntries::validId(id)) return {};
    return id;
}

void LauncherBadges::onUpdate(const QString& appURI, const QVariantMap& properties) { update(appURI, properties); }

void LauncherBadges::update(const QString& appURI, const QVariantMap& properties) {
    const QString id = desktopID(appURI);
    if (id.isEmpty()) return;
    QMutexLocker locker(&m_lock);
    auto it = std::find_if(m_states.begin(), m_states.end(), [&](const State& s) { return s.id == id; });
    if (it == m_states.end()) {
        // Anyone on the bus may announce; past this many applications newcomers are ignored.
        if (m_states.size() >= kMaxApps) return;
        m_states.append({id, 0, false});
        it = m_states.end() - 1;
    }
    const QList<State> before = badgesLocked();
    // An update carries only what changed; the rest stays as last announced.
    if (properties.contains(QStringLiteral("count")))
        it->count = properties.value(QStringLiteral("count")).toLongLong();
    if (properties.contains(QStringLiteral("count-visible")))
        it->visible = properties.value(QStringLiteral("count-visible")).toBool();
    const QList<State> after = badgesLocked();
    const bool differs = !std::equal(before.begin(), before.end(), after.begin(), after.end(),
                                     [](const State& a, const State& b) { return a.id == b.id && a.count == b.count; });
    locker.unlock();
    if (differs) emit changed();
}

QList<LauncherBadges::State> LauncherBadges::badgesLocked() const {
    QList<State> out;
    for (const State& s : m_states)
        if (s.visible && s.count > 0) out.append(s);
    return out;
}

QList<LauncherBadges::Badge> LauncherBadges::badges() const {
    QMutexLocker locker(&m_lock);
    QList<Badge> out;
    for (const State& s : badgesLocked()) out.append({s.id, s.count});
    return out;
}
