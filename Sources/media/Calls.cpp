/*
 * Finds a call in another application from the processes that record sound, and keeps it as the
 * one active call. poll checks the setting, runs detection on a pool thread and posts the result
 * back to the application's thread, where update tells a new call from a kept one or a miss. Only
 * the icon names are touched by both threads, so a mutex guards them. The pill's closures read the
 * shared instance each time they run, and activeChanged tells listeners when the call starts,
 * changes or ends.
 */
#include "media/Calls.h"

#include "core/Applications.h"
#include "core/ClockText.h"
#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "media/AudioControls.h"
#include "platform/apps/AppIdentity.h"
#include "platform/audio/Sounds.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <unistd.h>

namespace {

// The application's icon on the pill is 18 wide; made at twice that for sharp edges.
constexpr double kPillIcon = 18;

// Rows are tried from the top and the first fitting prefix wins, so a narrower prefix must stand
// above a wider one. A prefix also covers helper processes: "com.google.Chrome.helper" fits the
// Chrome row and yields the appID "com.google.Chrome". Rows may share an appID, as the two
// FaceTime rows do, and then count as the same call.
const Calls::Match kTable[] = {
    {"us.zoom", "Zoom", "us.zoom.xos"},
    {"com.microsoft.teams", "Teams", "com.microsoft.teams2"},
    {"com.tinyspeck.slackmacgap", "Slack", "com.tinyspeck.slackmacgap"},
    {"com.hnc.Discord", "Discord", "com.hnc.Discord"},
    {"com.apple.FaceTime", "FaceTime", "com.apple.FaceTime"},
    {"com.apple.avconferenced", "FaceTime", "com.apple.FaceTime"},
    {"net.whatsapp", "WhatsApp", "net.whatsapp.WhatsApp"},
    {"com.cisco", "Webex", "com.cisco.webexmeetingsapp"},
    {"Cisco-Systems", "Webex", "Cisco-Systems.Spark"},
    {"com.skype", "Skype", "com.skype.skype"},
    {"com.google.Chrome", "Chrome", "com.google.Chrome"},
    {"com.apple.WebKit", "Safari", "com.apple.Safari"},
    {"company.thebrowser", "Arc", "company.thebrowser.Browser"},
    {"org.mozilla.firefox", "Firefox", "org.mozilla.firefox"},
    {"com.brave.Browser", "Brave", "com.brave.Browser"},
    {"com.microsoft.edgemac", "Edge", "com.microsoft.edgemac"},
    {"ai.perplexity.comet", "Comet", "ai.perplexity.comet"},
};

// Icon names by bundle identifier, written by detection passes, read by views.
QMutex g_iconsLock;
// An empty value records that the lookup found no icon, so the key's presence alone keeps
// learnIcon from searching again.
QHash<QString, QString> g_icons;

} // namespace

Calls& Calls::shared() {
    static Calls* instance = new Calls(Defaults::shared());
    return *instance;
}

Calls::Calls(Defaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults) {}

void Calls::setActive(const std::optional<Call>& call) {
    // The comparison includes the start time, so the same application with another start counts as
    // a change.
    if (m_active == call) return;
    m_active = call;
    emit activeChanged();
}

std::optional<Calls::Match> Calls::match(const QString& bundleID) {
    if (bundleID.isEmpty()) return std::nullopt;
    for (const Match& row : kTable)
        if (bundleID.startsWith(row.prefix)) return row;
    return std::nullopt;
}

std::optional<Calls::Match> Calls::detect(const QList<AudioProcess>& processes, qint64 ownPid) {
    for (const AudioProcess& p : processes) {
        // A recording process without a row does not end the search; a later one may still match.
        if (!p.input || p.pid == ownPid) continue;
        if (auto m = match(p.bundleID)) return m;
    }
    return std::nullopt;
}

void Calls::poll() {
    if (!m_defaults.boolValue(QStringLiteral("calls.meetings"))) {
        // Switching the setting off ends the call at once, without waiting for three misses.
        if (m_active) setActive(std::nullopt);
        return;
    }
    if (m_busy) return;
    m_busy = true;
    // The worker gets copies of the list function and the process id, and does not touch the
    // object, which may be destroyed meanwhile. The guarded pointer is looked at only in the
    // posted step.
    QPointer<Calls> self(this);
    const auto list = processes;
    const qint64 own = ::getpid();
    (void)QtConcurrent::run([self, list, own] {
        const std::optional<Match> result = detect(list ? list() : QList<AudioProcess>{}, own);
        // Learned before the result is posted, so the name is in the table by the time listeners
        // hear of the new call.
        if (result) learnIcon(result->appID);
        // Posted to the application object, which runs the step on its own thread; m_busy can
        // therefore be a plain bool.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result] {
                if (!self) return;
                self->m_busy = false;
                self->update(result);
            },
            Qt::QueuedConnection);
    });
}

void Calls::update(const std::optional<Match>& result) {
    if (result) {
        m_misses = 0;
        // The same application keeps its original start time, so the call's clock runs on. Another
        // application replaces the call at once with a new start.
        if (m_active && m_active->appID == result->appID) return;
        Motion::animate([&] { setActive(Call{result->name, result->appID, now()}); });
        Sounds::play(m_defaults.stringOr(QStringLiteral("sound.calls"), QStringLiteral("None")));
        return;
    }
    if (!m_active) return;
    if (++m_misses > 2) Motion::animate([&] { setActive(std::nullopt); });
}

void Calls::learnIcon(const QString& bundleID) {
    {
        QMutexLocker lock(&g_iconsLock);
        if (g_icons.contains(bundleID)) return;
    }
    // The lookup runs without the lock, so icon does not wait for file reads. Should two threads
    // look up the same identifier, the second insert just overwrites the first.
    const QString name = AppIdentity::iconName(bundleID).value_or(QString());
    QMutexLocker lock(&g_iconsLock);
    g_icons.insert(bundleID, name);
}

QIcon Calls::icon(const QString& bundleID) {
    QString name;
    {
        QMutexLocker lock(&g_iconsLock);
        name = g_icons.value(bundleID);
    }
    if (name.isEmpty()) return {};
    // The name is either a file path or a theme icon name; a path whose file is gone gives a null
    // icon.
    if (QDir::isAbsolutePath(name)) return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    return QIcon::fromTheme(name);
}

void Calls::showApp() {
    if (m_active) Applications::shared().open(m_active->appID);
}

IslandPill Calls::islandPill() {
    IslandPill pill;
    pill.kind = Activity::Kind::Call;
    pill.active = [] { return shared().active().has_value(); };
    pill.face = [] {
        const auto& call = shared().active();
        const QIcon appIcon = call ? Applications::shared().icon(call->appID) : QIcon();
        const QImage icon = appIcon.isNull() ? QImage() : appIcon.pixmap(int(kPillIcon * 2)).toImage();
        PillFace c;
        // A muted microphone takes precedence over the application's icon; the green phone is the
        // fallback when there is no icon.
        if (AudioControls::shared().micMuted()) {
            c.setSymbol(QStringLiteral("mic.slash.fill"), Look::named(NamedColor::Red));
        } else if (!icon.isNull()) {
            c.leading = PillFace::Leading::CallIcon;
            c.image = icon;
        } else {
            c.setSymbol(QStringLiteral("phone.fill"), Look::named(NamedColor::Green));
        }
        if (call) {
            c.trailing = PillFace::Trailing::Clock;
            // Held at zero in case the clock was set back after the call began; 65400 ms becomes
            // 65.4 s.
            c.text = clockText(std::max<qint64>(0, call->since.msecsTo(now())) / 1000.0);
            c.trailingColor = Look::named(NamedColor::Green);
        }
        return c;
    };
    // The call's clock runs on.
    pill.redraw = 1000;
    pill.width = 128;
    pill.bar = 50;
    pill.watch = watchShared<Calls>(&Calls::activeChanged);
    return pill;
}
