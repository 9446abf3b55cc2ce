#include "agents/ClaudeLimits.h"

#include "agents/AgentTurns.h"
#include "agents/TurnSummaryView.h"
#include "core/Iso8601.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/process/PtySpawn.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

const QString kNoSignIn = QStringLiteral("Sign in to Claude Code to see your limits");
const QString kRenew = QStringLiteral("Open Claude Code once to refresh its sign-in");
const QString kUnavailable = QStringLiteral("Limits are unavailable right now");
const QString kWarningsKey = QStringLiteral("ai.limitWarnings");
const QString kRenewKey = QStringLiteral("ai.renewClaudeSignIn");
constexpr double kRenewalGap = 1800; // seconds between two renewal attempts
constexpr int kRenewalPolls = 15;    // one-second waits for the agent to rewrite its sign-in

// The service's origin is fixed here: the request carries the user's token.
const QUrl kOrigin(QStringLiteral("https://api.anthropic.com"));

// The sign-in last read, shared by every refresh; overlapping refreshes read it under the lock.
struct SignInCache {
    QMutex lock;
    QUrl origin = kOrigin;
    QString home;
    std::optional<AgentCredentials::SignIn> cached;
    std::optional<QDateTime> lastRenewal; // none: never tried
};
SignInCache& cache() {
    static SignInCache* instance = new SignInCache;
    return *instance;
}

std::optional<ClaudeLimits::Window> window(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue utilization = o.value(QLatin1String("utilization"));
    if (!utilization.isDouble()) return std::nullopt;
    // A share of a limit: from 0 to somewhat past 100 when a session runs over. Anything else is
    // no reading, not a warning at 1e300 %.
    const double percent = utilization.toDouble();
    if (!(percent >= 0 && percent <= ClaudeLimits::kMostPercent)) return std::nullopt;
    ClaudeLimits::Window w;
    w.percent = percent;
    const QJsonValue resets = o.value(QLatin1String("resets_at"));
    if (resets.isString()) {
        const QString text = resets.toString();
        w.resets = Iso8601::parse(text, true);
        if (!w.resets) w.resets = Iso8601::parse(text, false);
    }
    return w;
}

qint64 resetMinute(const ClaudeLimits::Window& w) { return w.resets ? w.resets->toSecsSinceEpoch() / 60 : 0; }

bool expired(const AgentCredentials::SignIn& s, const QDateTime& now) { return s.expires && *s.expires < now; }

QString homeOr(const QString& home) { return home.isEmpty() ? QDir::homePath() : home; }

} // namespace

ClaudeLimits& ClaudeLimits::shared() {
    static ClaudeLimits* instance = new ClaudeLimits(
        Defaults::shared(), [](const QString& kind, const Window& w, bool reset) { announce(kind, w, reset); });
    return *instance;
}

ClaudeLimits::ClaudeLimits(Defaults& defaults, Announce announce, QString home, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_announce(std::move(announce)), m_home(homeOr(home)) {
    m_worker.setMaxThreadCount(1);
}

bool ClaudeLimits::warningsOn() const { return switchOn(kWarningsKey); }

namespace {
// A switch is off only when stored as false.
bool storedOn(const Defaults& defaults, const QString& key) {
    const QVariant v = defaults.object(key);
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    // The settings file gives text back.
    return !(v.typeId() == QMetaType::QString && v.toString() == QLatin1String("false"));
}
} // namespace

bool ClaudeLimits::switchOn(const QString& key) const { return storedOn(m_defaults, key); }

void ClaudeLimits::watch() {
    if (m_sample) return;
    QPointer<ClaudeLimits> self(this);
    Clock::current().after(30, this, [self] {
        if (self && self->warningsOn()) self->refreshIfStale(0);
    });
    auto* timer = new QTimer(this);
    timer->setInterval(300 * 1000);
    connect(timer, &QTimer::timeout, this, [this] {
        if (warningsOn()) refreshIfStale(240);
    });
    timer->start();
}

std::optional<AgentCredentials::SignIn> ClaudeLimits::credentials(const QString& home) {
    SignInCache& c = cache();
    QMutexLocker locker(&c.lock);
    const QDateTime now = Clock::current().now();
    if (c.cached && c.home == home && !(c.cached->expires && *c.cached->expires <= now)) return c.cached;
    locker.unlock();
    auto read = AgentCredentials::read(home);
    if (!read) return std::nullopt;
    locker.relock();
    c.home = home;
    c.cached = read;
    return read;
}

void ClaudeLimits::forgetSignIn() {
    QMutexLocker locker(&cache().lock);
    cache().cached.reset();
}

bool ClaudeLimits::useLoopbackOrigin(const QUrl& origin) {
    const bool loopback = origin.scheme() == QLatin1String("http") && origin.host() == QLatin1String("127.0.0.1") &&
                          origin.port() > 0 && origin.path().isEmpty() && origin.userInfo().isEmpty() &&
                          !origin.hasQuery() && !origin.hasFragment();
    if (!loopback) return false;
    QMutexLocker locker(&cache().lock);
    cache().origin = origin;
    return true;
}

UrlLoader::Request ClaudeLimits::request(const QString& token) {
    UrlLoader::Request r;
    {
        QMutexLocker locker(&cache().lock);
        r.url = cache().origin;
    }
    r.url.setPath(QStringLiteral("/api/oauth/usage"));
    r.timeout = 60;
    r.followRedirects = false;
    r.headers = {{"Authorization", "Bearer " + token.toUtf8()},
                 {"anthropic-beta", "oauth-2025-04-20"},
                 {"Accept", "application/json"}};
    return r;
}

bool ClaudeLimits::stale(quint64 attempt) { return attempt < m_published; }

void ClaudeLimits::done(quint64 attempt, const QString& status) {
    if (stale(attempt)) return;
    m_published = attempt;
    m_status = status;
    m_session.reset();
    m_weekly.reset();
    m_opus.reset();
    emit changed();
}

void ClaudeLimits::refreshIfStale(double maxAge) {
    if (m_sample) return;
    const QDateTime now = Clock::current().now();
    if (m_fetched && m_fetched->msecsTo(now) <= qint64(maxAge * 1000)) return;
    m_fetched = now;
    const quint64 attempt = ++m_attempts;
    QPointer<ClaudeLimits> self(this);
    const QString home = m_home;
    const bool renew = switchOn(kRenewKey);
    QtConcurrent::run(&m_worker, [home, renew] {
        auto signIn = credentials(home);
        // The agent renews its own sign-in when started for a few seconds; this blocks the
        // worker, never the interface.
        if (signIn && expired(*signIn, Clock::current().now()) && renewThroughCLI(home, renew))
            if (auto again = credentials(home)) signIn = again;
        return signIn;
    }).then(this, [self, attempt](std::optional<AgentCredentials::SignIn> signIn) {
        if (!self) return;
        if (!signIn) return self->done(attempt, kNoSignIn);
        if (expired(*signIn, Clock::current().now())) return self->done(attempt, kRenew);
        const std::optional<QString> plan = signIn->plan;
        UrlLoader::shared().get(request(signIn->token), self, [self, attempt, plan](const UrlLoader::Response& r) {
            if (!self) return;
            if (r.ok && r.status == 401) {
                forgetSignIn();
                return self->done(attempt, kRenew);
            }
            const auto report = r.ok && r.status == 200 ? parse(r.body) : std::nullopt;
            if (!report) return self->done(attempt, kUnavailable);
            if (self->stale(attempt)) return;
            self->m_published = attempt;
            self->m_session = report->session;
            self->m_weekly = report->weekly;
            self->m_opus = report->opus;
            self->m_plan = plan;
            self->m_status.reset();
            emit self->changed();
            self->warn(QStringLiteral("Session"), self->m_session);
            self->warn(QStringLiteral("Weekly"), self->m_weekly);
        });
    });
}

std::optional<ClaudeLimits::Report> ClaudeLimits::parse(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    Report r;
    r.session = window(o.value(QLatin1String("five_hour")));
    r.weekly = window(o.value(QLatin1String("seven_day")));
    if (!r.session && !r.weekly) return std::nullopt;
    r.opus = window(o.value(QLatin1String("seven_day_opus")));
    return r;
}

QString ClaudeLimits::resetText(const std::optional<QDateTime>& resets, const QDateTime& now) {
    if (!resets) return {};
    const double r = now.msecsTo(*resets) / 1000.0;
    if (r <= 0) return QStringLiteral("Resets now");
    if (r < 86400) {
        const qint64 m = qint64(r / 60);
        if (m >= 60) return QStringLiteral("Resets in %1h %2m").arg(m / 60).arg(m % 60);
        return QStringLiteral("Resets in %1m").arg(m);
    }
    const qint64 h = qint64(r / 3600);
    return QStringLiteral("Resets in %1d %2h").arg(h / 24).arg(h % 24);
}

void ClaudeLimits::warn(const QString& kind, const std::optional<Window>& w) {
    if (!w || !warningsOn()) return;
    const QString key = QStringLiteral("ai.limitWarned.") + kind.toLower();
    const qint64 minute = resetMinute(*w);
    QList<qint64> stored;
    for (const QString& part : m_defaults.stringOr(key, QString()).split(u':', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        if (ok) stored << n;
    }
    int level = 0;
    if (stored.size() == 2) {
        if (std::llabs(stored[0] - minute) >= 2) {
            if (stored[1] >= 80 && w->percent < 80) m_announce(kind, *w, true);
        } else {
            level = int(stored[1]);
        }
    }
    for (const int step : {100, 90, 80}) {
        if (w->percent >= step && level < step) {
            m_announce(kind, *w, false);
            level = step;
            break;
        }
    }
    m_defaults.set(key, QStringLiteral("%1:%2").arg(minute).arg(level));
}

SummaryCard ClaudeLimits::card(const QString& kind, const Window& w, bool reset, const QDateTime& now,
                               std::function<void()> action) {
    const long long x = std::llround(w.percent);
    const bool weekly = kind == QLatin1String("Weekly");
    const QString noun = weekly ? QStringLiteral("weekly limit") : QStringLiteral("session");
    SummaryCard c;
    c.header = QStringLiteral("Claude Code · ") + kind + QStringLiteral(" limit");
    c.value = QString::number(x) + u'%';
    if (reset) {
        c.label = kind + QStringLiteral(" limit reset");
        c.detail = QStringLiteral("You're back to a full ") + noun;
        c.tint = NamedColors::color(NamedColor::Green);
    } else {
        c.detail = resetText(w.resets, now);
        if (x >= 100) {
            c.label = kind + QStringLiteral(" limit reached");
            c.tint = NamedColors::color(NamedColor::Red);
        } else {
            c.label = QStringLiteral("of your ") + noun + QStringLiteral(" used");
            c.tint = x >= 90 ? QColor::fromRgbF(1.0, 0.42, 0.25) : TurnSummaryView::orange();
        }
    }
    c.action = std::move(action);
    return c;
}

void ClaudeLimits::announce(const QString& kind, const Window& w, bool reset, const QDateTime& now) {
    AgentTurns& turns = AgentTurns::shared();
    turns.show(card(kind, w, reset, now.isValid() ? now : Clock::current().now(),
                    [] { NotchModel::shared().open(Tab::AiUsage, false); }));
    turns.armDismiss(AgentTurns::kShowSeconds);
}

ClaudeLimits::Window ClaudeLimits::sample(const QDateTime& now) { return {82, now.addSecs(4320)}; }

void ClaudeLimits::showSample(const QDateTime& now) {
    m_sample = true;
    ++m_attempts;
    m_published = m_attempts; // an answer already under way is stale
    m_session = sample(now);
    m_weekly = Window{41, now.addDays(3).addSecs(5 * 3600)};
    m_opus.reset();
    m_plan.reset();
    m_status.reset();
    emit changed();
}

QString ClaudeLimits::percentText(double percent) {
    QString text = QString::number(percent, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text + u'%';
}

QString ClaudeLimits::describe(int status, const QString& error, const QByteArray& body) {
    QString line = QStringLiteral("; HTTP ") + QString::number(status);
    if (!error.isEmpty()) line += QStringLiteral("; ") + error;
    if (body.isEmpty()) return line;
    const auto shown = [](const std::optional<Window>& w) {
        return w ? percentText(w->percent) : QStringLiteral("none");
    };
    if (const auto report = parse(body)) {
        line +=
            QStringLiteral("; session ") + shown(report->session) + QStringLiteral(", weekly ") + shown(report->weekly);
    } else if (const QJsonDocument doc = QJsonDocument::fromJson(body); doc.isObject()) {
        QStringList keys = doc.object().keys();
        keys.sort();
        for (QString& k : keys) k = u'"' + k + u'"';
        line += QStringLiteral("; unrecognised reply with keys [") + keys.join(QStringLiteral(", ")) + u']';
    }
    return line;
}

std::optional<QString> ClaudeLimits::agentCommand(const QString& home) {
    for (const QString& path :
         {QDir(home).filePath(QStringLiteral(".local/bin/claude")), QStringLiteral("/usr/local/bin/claude")}) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    }
    return std::nullopt;
}

void ClaudeLimits::forgetRenewal() {
    QMutexLocker locker(&cache().lock);
    cache().lastRenewal.reset();
}

bool ClaudeLimits::renewThroughCLI(const QString& home, bool allowed) {
    if (!allowed) return false;
    {
        QMutexLocker locker(&cache().lock);
        const auto& last = cache().lastRenewal;
        if (last && last->msecsTo(Clock::current().now()) <= qint64(kRenewalGap * 1000)) return false;
    }
    const auto command = agentCommand(home);
    if (!command) return false;
    const auto folder = AgentCredentials::trustedFolder(home);
    if (!folder) return false;
    {
        QMutexLocker locker(&cache().lock);
        cache().lastRenewal = Clock::current().now();
    }
    // Only what the agent needs to find its sign-in; nothing else of ours reaches it.
    QStringList environment{QStringLiteral("HOME=") + home, QStringLiteral("TERM=xterm-256color")};
    const QByteArray path = qgetenv("PATH");
    environment << QStringLiteral("PATH=") +
                       (path.isEmpty() ? QStringLiteral("/usr/local/bin:/usr/bin:/bin") : QString::fromLocal8Bit(path));
    for (const char* name : {"USER", "LANG"})
        if (qEnvironmentVariableIsSet(name))
            environment << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
    const auto before = AgentCredentials::modified(home);
    auto agent = PtySpawn::start(*command, {QStringLiteral("--settings"), QStringLiteral("{\"disableAllHooks\":true}")},
                                 *folder, environment);
    if (!agent) return false;
    for (int i = 0; i < kRenewalPolls; ++i) {
        QThread::sleep(1);
        const auto after = AgentCredentials::modified(home);
        if (after && (!before || *after != *before)) break;
    }
    agent->stop();
    forgetSignIn();
    const auto signIn = credentials(home);
    return signIn && signIn->expires && *signIn->expires > Clock::current().now();
}

QString ClaudeLimits::diagnose() {
    const QString home = QDir::homePath();
    auto signIn = credentials(home);
    if (!signIn) return QStringLiteral("No Claude Code sign-in readable in ") + AgentCredentials::placeShown();
    QString renewal;
    if (QCoreApplication::arguments().contains(QStringLiteral("--renew")) || expired(*signIn, Clock::current().now())) {
        QElapsedTimer took;
        took.start();
        const bool fresh = renewThroughCLI(home, storedOn(Defaults::shared(), kRenewKey));
        renewal = QStringLiteral("Renewing through Claude Code: ") +
                  (fresh ? QStringLiteral("fresh") : QStringLiteral("still expired")) + QStringLiteral(" after ") +
                  QString::number(took.elapsed() / 1000) + QStringLiteral(" s\n");
        if (auto again = credentials(home)) signIn = again;
    }
    QString line = renewal + QStringLiteral("Sign-in found; expires ");
    line += signIn->expires
                ? signIn->expires->toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000")
                : QStringLiteral("unknown");
    line += QStringLiteral("; plan ") + signIn->plan.value_or(QStringLiteral("unknown"));

    QEventLoop loop;
    bool answered = false;
    UrlLoader::shared().get(request(signIn->token), &loop, [&](const UrlLoader::Response& r) {
        line += describe(r.status, r.ok ? QString() : r.error, r.body);
        answered = true;
        loop.quit();
    });
    if (!answered) {
        QTimer::singleShot(20 * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return line;
}
