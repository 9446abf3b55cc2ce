#include "trackers/ActivityTracker.h"

#include "platform/apps/AppIndex.h"
#include "platform/apps/RunningApps.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "platform/x11/ActiveWindowWatch.h"
#include "platform/x11/IdleTime.h"
#include "platform/x11/PointerMonitor.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QtConcurrent>

#include <cmath>
#include <limits>
#include <utility>

namespace {

const QString kEnabled = QStringLiteral("activity.enabled");
const QString kScreenTime = QStringLiteral("screenTime.enabled");
constexpr double kChangedSeconds = 0.25;
// Ninety days of every app used: well under this.
constexpr qint64 kMaxFileBytes = 16 << 20;
// The front application's name, kept between look-ups: the listing waits on the X server and reads
// desktop entries, so it runs on a worker, and only when what it reads changed: the active window
// (also to none), the managed windows (the front one's siblings decide its name) or the installed
// applications.
class FrontApp : public QObject {
public:
    explicit FrontApp(QObject* parent) : QObject(parent), m_watch(new ActiveWindowWatch(this)) {
        connect(m_watch, &ActiveWindowWatch::activeChanged, this, [this](WId) { lookUp(); });
        connect(m_watch, &ActiveWindowWatch::clientsChanged, this, [this] { lookUp(); });
        connect(&AppIndex::shared(), &AppIndex::changed, this, [this] { lookUp(); });
        lookUp();
    }
    std::optional<QString> name() const { return m_name; }

private:
    void lookUp() {
        if (!m_watch->available()) return;
        if (m_busy) {
            m_again = true;
            return;
        }
        m_busy = true;
        auto* w = new QFutureWatcher<std::optional<QString>>(this);
        connect(w, &QFutureWatcher<std::optional<QString>>::finished, this, [this, w] {
            m_name = w->result();
            w->deleteLater();
            m_busy = false;
            if (m_again) {
                m_again = false;
                lookUp();
            }
        });
        w->setFuture(QtConcurrent::run([]() -> std::optional<QString> {
            const auto app = RunningApps::frontmost();
            if (!app || app->name.isEmpty()) return std::nullopt;
            return app->name;
        }));
    }

    ActiveWindowWatch* m_watch;
    std::optional<QString> m_name;
    bool m_busy = false;
    bool m_again = false;
};

bool isInteger(const QJsonValue& v) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    // A whole number a signed 64-bit count can hold (2^63 itself cannot).
    return std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}

} // namespace

ActivityTracker::Inputs ActivityTracker::systemInputs(QObject* owner) {
    auto* front = new FrontApp(owner);
    Inputs in;
    in.pointer = [] { return QPointF(QCursor::pos()); };
    in.idleSeconds = [] { return IdleTime::seconds(); };
    in.frontApp = [front] { return front->name(); };
    in.mmPerPoint = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || screen->geometry().width() <= 0) return 0.2;
        const double width = screen->physicalSize().width();
        return width > 0 ? width / screen->geometry().width() : 0.2;
    };
    return in;
}

ActivityTracker& ActivityTracker::shared() {
    static ActivityTracker* instance = [] {
        auto* t = new ActivityTracker(Support::dir(QStringLiteral("Activity")) + QStringLiteral("/days.json"),
                                      Defaults::shared(), {});
        t->m_inputs = systemInputs(t);
        return t;
    }();
    return *instance;
}

ActivityTracker::ActivityTracker(const QString& file, Defaults& defaults, Inputs inputs, QObject* parent)
    : QObject(parent), m_file(file), m_defaults(defaults), m_inputs(std::move(inputs)) {
    // A pipe, a device or a file too large for a year of days is set aside at the first save.
    const ReadFile::Result f = ReadFile::read(m_file, kMaxFileBytes);
    if (f.status == ReadFile::Status::Missing) return;
    const auto days = f.ok() ? decode(f.bytes) : std::nullopt;
    if (days)
        m_days = *days;
    else
        m_badFile = true;
}

ActivityTracker::~ActivityTracker() {
    if (m_writing.isValid()) m_writing.waitForFinished();
}

void ActivityTracker::sync() {
    if (m_defaults.boolValue(kEnabled)) {
        if (m_clicks) return;
        m_clicks = std::make_unique<PointerMonitor>();
        connect(m_clicks.get(), &PointerMonitor::pressed, this, [this](Qt::MouseButton, QPointF) { clicked(); });
        QString why;
        if (!m_clicks->start(&why)) qInfo("clicks are not counted: %s", qPrintable(why));
    } else if (m_clicks) {
        m_clicks.reset();
        m_lastMouse.reset();
    }
}

void ActivityTracker::tick() {
    if (m_defaults.boolValue(kEnabled) && m_inputs.pointer) {
        const QPointF at = m_inputs.pointer();
        if (m_lastMouse && *m_lastMouse != at) {
            if (!m_mmPerPoint) m_mmPerPoint = m_inputs.mmPerPoint ? m_inputs.mmPerPoint() : 0.2;
            const double distance = std::hypot(at.x() - m_lastMouse->x(), at.y() - m_lastMouse->y());
            const double mm = distance * *m_mmPerPoint;
            update([mm](Day& d) { d.mm += mm; });
        }
        m_lastMouse = at;
    }
    if (m_defaults.boolValue(kScreenTime)) {
        const std::optional<double> idle = m_inputs.idleSeconds ? m_inputs.idleSeconds() : std::nullopt;
        if (idle.value_or(0) < kIdleSeconds && m_inputs.frontApp) {
            const std::optional<QString> app = m_inputs.frontApp();
            if (app && !app->isEmpty()) update([&app](Day& d) { d.apps[*app] += 1.0; });
        }
    }
    if (++m_unsaved >= kSaveTicks) saveInBackground();
}

void ActivityTracker::keyPressed() {
    if (!m_defaults.boolValue(kEnabled)) return;
    update([](Day& d) { ++d.keys; });
}

void ActivityTracker::clicked() {
    update([](Day& d) { ++d.clicks; });
}

ActivityTracker::Day ActivityTracker::today() const { return m_days.value(key(now())); }

void ActivityTracker::update(const std::function<void(Day&)>& change) {
    // In place: the map is not detached and no other day is copied.
    change(m_days[key(now())]);
    announce();
}

void ActivityTracker::announce() {
    if (m_announcePending) return;
    m_announcePending = true;
    Clock::current().after(kChangedSeconds, this, [this] {
        m_announcePending = false;
        emit changed();
    });
}

void ActivityTracker::showSample(const Day& day) {
    m_sample = true;
    m_days[key(now())] = day;
    announce();
}

void ActivityTracker::prune() {
    const QString cutoff = key(now().addSecs(-kRetentionSeconds));
    for (auto it = m_days.begin(); it != m_days.end();) {
        if (it.key() < cutoff)
            it = m_days.erase(it);
        else
            ++it;
    }
    announce();
}

ActivityTracker::Written ActivityTracker::write(const QString& file, const Days& days, bool badFile) {
    Written w;
    w.badFile = badFile;
    if (badFile) {
        const QString aside = file + QStringLiteral(".bad");
        QFile::remove(aside);
        // When it cannot be moved, the unreadable file stays the only copy and is not written over.
        if (!QFile::rename(file, aside) && QFile::exists(file)) return w;
        w.badFile = false;
    }
    QDir().mkpath(QFileInfo(file).path());
    w.saved = SaveFile::writePrivate(file, encode(days), &w.why);
    return w;
}

void ActivityTracker::settle() {
    if (!m_writing.isValid()) return;
    const Written w = m_writing.result();
    m_writing = {};
    take(w);
}

void ActivityTracker::take(const Written& w) {
    m_badFile = w.badFile;
    // Said once until a save works again: this runs every few minutes.
    if (!w.saved && !w.why.isEmpty() && !std::exchange(m_saveFailing, true))
        qWarning("The activity record can't be saved: %s", qPrintable(w.why));
    if (w.saved) m_saveFailing = false;
}

void ActivityTracker::save() {
    if (m_writing.isValid()) m_writing.waitForFinished();
    settle();
    m_unsaved = 0;
    if (m_sample) return;
    prune();
    take(write(m_file, m_days, m_badFile));
}

void ActivityTracker::saveInBackground() {
    m_unsaved = 0;
    // One write at a time: the next that is due writes what this one left out.
    if (m_writing.isValid() || m_sample) return;
    prune();
    m_writing = QtConcurrent::run(&ActivityTracker::write, m_file, m_days, m_badFile);
    auto* watcher = new QFutureWatcher<Written>(this);
    connect(watcher, &QFutureWatcher<Written>::finished, this, [this, watcher] {
        watcher->deleteLater();
        settle();
    });
    watcher->setFuture(m_writing);
}

void ActivityTracker::clearScreenTime() {
    for (Day& d : m_days) d.apps.clear();
    save();
}

QString ActivityTracker::key(const QDateTime& moment) {
    const QDate d = moment.toLocalTime().date();
    return QString::asprintf("%04d-%02d-%02d", d.isValid() ? d.year() : 0, d.isValid() ? d.month() : 0,
                             d.isValid() ? d.day() : 0);
}

std::optional<ActivityTracker::Days> ActivityTracker::decode(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    Days days;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isObject()) return std::nullopt;
        const QJsonObject o = it.value().toObject();
        const QJsonValue keys = o.value(QStringLiteral("keys")), clicks = o.value(QStringLiteral("clicks")),
                         mm = o.value(QStringLiteral("mm")), apps = o.value(QStringLiteral("apps"));
        if (!isInteger(keys) || !isInteger(clicks) || !mm.isDouble() || !apps.isObject()) return std::nullopt;
        Day day;
        day.keys = keys.toInteger(qint64(keys.toDouble()));
        day.clicks = clicks.toInteger(qint64(clicks.toDouble()));
        day.mm = mm.toDouble();
        const QJsonObject a = apps.toObject();
        for (auto app = a.begin(); app != a.end(); ++app) {
            if (!app.value().isDouble()) return std::nullopt;
            day.apps.insert(app.key(), app.value().toDouble());
        }
        days.insert(it.key(), day);
    }
    return days;
}

QByteArray ActivityTracker::encode(const Days& days) {
    QJsonObject root;
    for (auto it = days.begin(); it != days.end(); ++it) {
        QJsonObject apps;
        for (auto app = it->apps.begin(); app != it->apps.end(); ++app) apps.insert(app.key(), app.value());
        root.insert(it.key(), QJsonObject{{QStringLiteral("keys"), it->keys},
                                          {QStringLiteral("clicks"), it->clicks},
                                          {QStringLiteral("mm"), it->mm},
                                          {QStringLiteral("apps"), apps}});
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QString duration(double seconds) {
    // Past these bounds the conversion to a whole number would be undefined.
    if (!std::isfinite(seconds) || seconds >= 9.2e18 || seconds <= -9.2e18) return QStringLiteral("0m");
    const qint64 s = qint64(seconds);
    const qint64 m = s / 60;
    if (s < 3600) return QString::number(m) + QLatin1Char('m');
    return QString::number(m / 60) + QStringLiteral("h ") + QString::number(m % 60) + QLatin1Char('m');
}
