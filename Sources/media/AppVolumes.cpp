/*
 * Gives each application its own playback level: a level below kFullVolume becomes an AppTap,
 * which registers a stream selector and a shared gain with StreamGains. Levels, taps and tap
 * objects are keyed by the same application id, and a tap and its objects are added and removed
 * together. For the list of playing applications, refresh takes a snapshot, listing groups its
 * processes off the main thread, and publish stores the result back on it. applyStored reads that
 * list, and an application not in it gets a tap that matches by id alone.
 */
#include "media/AppVolumes.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "media/StreamGains.h"
#include "platform/audio/AudioProcesses.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"

#include <QCoreApplication>
#include <QSet>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

const QString kLevelsKey = QStringLiteral("mixer.levels");
// Levels from 0.995 up count as full and need no tap: 0.994 builds one, 0.995 removes it.
constexpr double kFullVolume = 0.995;
constexpr float kCeiling = 0.95f;
constexpr float kRelax = 0.06f;

// A default name is not enough: it must also belong to a sink in the snapshot.
std::optional<QString> defaultSink(const PulseSnapshot& s) {
    if (!s.connected || !s.sink(s.defaultSink)) return std::nullopt;
    return s.defaultSink;
}

// The entry's own processes, and any stream that names the application or one of its parts.
AppTap::Selects selectorFor(const AppVolumes::Entry& entry) {
    // The id and pids are copied, so the selector can outlive the entry. The prefix test lets
    // "org.foo" take "org.foo.helper" as well; without the empty check an entry with no id would
    // match every stream, since any string starts with an empty one.
    return [id = entry.id, pids = QSet<qint64>(entry.pids.begin(), entry.pids.end())](const PulseStream& s) {
        if (s.pid > 0 && pids.contains(s.pid)) return true;
        return !id.isEmpty() && AudioProcesses::identify(s).startsWith(id);
    };
}

} // namespace

std::unique_ptr<AppTap> AppTap::make(StreamGains& gains, Selects selects, float gain, const QString& name) {
    if (!defaultSink(gains.pulse().snapshot())) return nullptr;
    std::unique_ptr<AppTap> tap(new AppTap);
    tap->m_gain = std::make_shared<Gain>();
    tap->m_gain->value.store(gain, std::memory_order_relaxed);
    tap->m_name = name;
    // Copied before the next line moves the selector away; selects() needs its own copy.
    tap->m_selects = selects;
    tap->m_id = gains.add(std::move(selects), tap->m_gain);
    // An id of 0 means no registration, so the destructor of this half-built tap has nothing to
    // remove.
    if (tap->m_id == 0) return nullptr;
    tap->m_gains = &gains;
    return tap;
}

// m_gains stays null and m_id 0, so setGain only stores the value, stop removes nothing and
// selects is false for any stream.
std::unique_ptr<AppTap> AppTap::idle(float gain, const QString& name) {
    std::unique_ptr<AppTap> tap(new AppTap);
    tap->m_gain = std::make_shared<Gain>();
    tap->m_gain->value.store(gain, std::memory_order_relaxed);
    tap->m_name = name;
    return tap;
}

AppTap::~AppTap() { stop(); }

// The value is stored before update() so that the new gain is there to be read. Relaxed order is
// enough because no other data is handed over with it.
void AppTap::setGain(float value) {
    m_gain->value.store(value, std::memory_order_relaxed);
    if (m_gains && m_id) m_gains->update();
}

// Clearing the id makes a second call harmless, as when the destructor follows an explicit stop.
// m_gains is a QPointer and turns null if the StreamGains is destroyed first.
void AppTap::stop() {
    if (m_gains && m_id) m_gains->remove(m_id);
    m_id = 0;
}

bool AppTap::selects(const PulseStream& stream) const { return m_id != 0 && m_selects && m_selects(stream); }

void AppTap::limit(std::span<AudioBuffer> buffers, Limiter& limiter) {
    // One peak is taken over all buffers, so every channel gets the same reduction and the balance
    // between them holds.
    float peak = 0;
    for (const AudioBuffer& b : buffers) {
        if (!b.data) continue;
        for (quint32 i = 0; i < b.bytes / 4; ++i) peak = std::max(peak, std::abs(b.data[i]));
    }
    // From a reduction of 1, a peak of 1.9 gives a target of 0.95 / 1.9 = 0.5, applied to the
    // whole buffer at once. If the next call is quiet, the reduction relaxes to 0.5 + 0.5 * 0.06 =
    // 0.53.
    const float old = limiter.reduction;
    const float relaxed = old + (1 - old) * kRelax;
    const float target = peak > kCeiling ? kCeiling / peak : 1.0f;
    const float reduction = std::min(relaxed, target);
    limiter.reduction = reduction;
    for (const AudioBuffer& b : buffers) {
        // Under 4 bytes there is no whole sample, and n would be 0 in the division below.
        if (!b.data || b.bytes < 4) continue;
        const quint32 n = b.bytes / 4;
        // Rising back is spread over the buffer so it does not click.
        const float step = reduction > old ? (reduction - old) / float(n) : 0;
        // While rising, the first sample plays at the old reduction and the last one step short of
        // the new one, where the next call takes over.
        for (quint32 i = 0; i < n; ++i) {
            const float g = reduction > old ? old + step * float(i) : reduction;
            b.data[i] = std::clamp(b.data[i] * g, -1.0f, 1.0f);
        }
    }
}

AppVolumes& AppVolumes::shared() {
    static AppVolumes* instance = new AppVolumes(StreamGains::shared(), NotchModel::shared(), Defaults::shared());
    return *instance;
}

// m_ownGains is declared before m_gains, so it exists by the time the reference is bound to it.
// Only this constructor starts the gains, because here they are its own.
AppVolumes::AppVolumes(PulseAudio& pulse, NotchModel& notch, Defaults& defaults, QObject* parent)
    : QObject(parent), m_ownGains(std::make_unique<StreamGains>(pulse, QString())), m_gains(*m_ownGains),
      m_pulse(pulse), m_notch(notch), m_defaults(defaults) {
    m_gains.start();
    loadLevels();
}

AppVolumes::AppVolumes(StreamGains& gains, NotchModel& notch, Defaults& defaults, QObject* parent)
    : QObject(parent), m_gains(gains), m_pulse(gains.pulse()), m_notch(notch), m_defaults(defaults) {
    loadLevels();
}

AppVolumes::~AppVolumes() = default;

// Finite values outside the range are clamped, so 1.7 loads as 1. A single value that is no finite
// number drops all levels, including those already read.
void AppVolumes::loadLevels() {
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

// Touches no member, so refresh can run it on a worker thread.
QList<AppVolumes::Entry> AppVolumes::listing(const PulseSnapshot& snapshot, const QList<RunningApp>& apps,
                                             qint64 ownPid) {
    struct Group {
        Entry entry;
        const RunningApp* app = nullptr;
        QString ownName; // what the first process calls itself on the sound server
    };
    QList<Group> groups;
    // Maps a key to an index in groups, not to a pointer, because appending may move the groups.
    QHash<QString, qsizetype> byKey;
    for (const AudioProcess& p : AudioProcesses::of(snapshot)) {
        if (!p.output || (p.pid > 0 && p.pid == ownPid)) continue;
        // The identifier prefix is tried first, which puts "org.foo.helper" under "org.foo"; the
        // first match in the order of apps wins. The pid is the second try, and only when it is
        // known.
        const RunningApp* owner = nullptr;
        for (const RunningApp& a : apps)
            if (!a.bundleID.isEmpty() && p.bundleID.startsWith(a.bundleID)) {
                owner = &a;
                break;
            }
        if (!owner && p.pid > 0)
            for (const RunningApp& a : apps)
                if (a.pid == p.pid) {
                    owner = &a;
                    break;
                }
        const QString key = owner && !owner->bundleID.isEmpty() ? owner->bundleID : p.bundleID;
        if (key.isEmpty()) continue;
        // The first process of a key fixes the owner and the fallback name; later ones add only
        // streams and pids. Pids 10 and 11 under one key, with streams 4 and 7, give a single
        // entry with both of each.
        auto it = byKey.constFind(key);
        if (it == byKey.constEnd()) {
            it = byKey.insert(key, groups.size());
            groups.append({Entry{key, {}, {}, {}, {}}, owner, p.name.trimmed()});
        }
        Group& g = groups[*it];
        g.entry.objects += p.playback;
        if (p.pid > 0 && !g.entry.pids.contains(p.pid)) g.entry.pids.append(p.pid);
    }
    QList<Entry> out;
    for (Group& g : groups) {
        Entry& e = g.entry;
        // Without a window of its own an application still names its streams ("Firefox" where its
        // identifier gives only "firefox").
        if (g.app && !g.app->name.isEmpty())
            e.name = g.app->name;
        else if (!g.ownName.isEmpty())
            e.name = g.ownName;
        else
            e.name = e.id.section(QLatin1Char('.'), -1);
        if (g.app) e.iconName = g.app->iconName;
        out.append(std::move(e));
    }
    // Equal names keep the order in which their groups were found. The comparison is
    // case-sensitive: "Zoom" comes before "firefox".
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

void AppVolumes::refresh() {
    if (m_held) return;
    // The snapshot and the runningApps function are copied here, on the calling thread, so the
    // task reads no member of this object. The continuation runs on this object's thread, where
    // comparing generations and publishing need no lock.
    const quint64 generation = ++m_refreshGeneration;
    QtConcurrent::run([snapshot = m_pulse.snapshot(), apps = runningApps, own = QCoreApplication::applicationPid()] {
        return listing(snapshot, apps ? apps() : QList<RunningApp>{}, own);
    }).then(this, [this, generation](QList<Entry> entries) {
        // A later refresh has the newer answer.
        if (generation == m_refreshGeneration) publish(std::move(entries));
    });
}

void AppVolumes::publish(QList<Entry> entries) {
    // Entries compare with their streams and pids, so a new stream of a listed application also
    // counts as a change.
    if (entries == m_playing) return;
    m_playing = std::move(entries);
    emit playingChanged();
}

double AppVolumes::level(const QString& id) const { return m_levels.value(id, 1.0); }

// Callers first check that the id has no tap yet. They also emit tapsChanged, which lets
// applyStored build several taps and signal once.
bool AppVolumes::build(const Entry& entry, double level) {
    std::shared_ptr<AppTap> tap =
        AppTap::make(m_gains, selectorFor(entry), float(level), QStringLiteral("Lumbra Volume"));
    if (!tap) return false;
    m_taps.insert(entry.id, tap);
    m_tapObjects.insert(entry.id, entry.objects);
    return true;
}

void AppVolumes::set(double level, const Entry& entry) {
    // A level that is not finite becomes full volume rather than silence.
    level = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 1.0;
    // The level is saved and announced before any tap is tried, so it is kept even when none can
    // be built.
    m_levels.insert(entry.id, level);
    QVariantMap stored;
    for (auto it = m_levels.begin(); it != m_levels.end(); ++it) stored.insert(it.key(), it.value());
    m_defaults.set(kLevelsKey, stored);
    emit levelsChanged();

    if (level >= kFullVolume) {
        const auto tap = m_taps.take(entry.id);
        m_tapObjects.remove(entry.id);
        if (tap) {
            tap->stop();
            emit tapsChanged();
        }
        return;
    }
    // A running tap only takes the new gain: going from 0.8 to 0.4 keeps its selector and emits no
    // tapsChanged.
    if (const auto tap = m_taps.value(entry.id)) {
        tap->setGain(float(level));
        return;
    }
    if (build(entry, level)) {
        emit tapsChanged();
        return;
    }
    // A level can only be set on the sound server's streams: without a server and an output there
    // are none.
    m_notch.flash(HUD::message(QStringLiteral("exclamationmark.triangle.fill"),
                               QStringLiteral("Per-app volume needs a sound server with an output"),
                               NamedColors::color(NamedColor::Orange)));
}

void AppVolumes::applyStored() {
    bool built = false;
    for (auto it = m_levels.cbegin(); it != m_levels.cend(); ++it) {
        if (it.value() >= kFullVolume || m_taps.contains(it.key())) continue;
        // An application that is not playing still gets a tap, with only its id to match by, so
        // streams it opens later start at the stored level.
        Entry entry{it.key(), {}, {}, {}, {}};
        for (const Entry& e : std::as_const(m_playing))
            if (e.id == it.key()) entry = e;
        built |= build(entry, it.value());
    }
    if (built) emit tapsChanged();
}

QList<quint32> AppVolumes::tappedObjects() const {
    QList<quint32> out;
    for (const auto& objects : m_tapObjects) out += objects;
    return out;
}

// Asks the selectors, not the recorded objects, so streams that began after the tap was built
// count too.
bool AppVolumes::claims(const PulseStream& stream) const {
    return std::any_of(m_taps.cbegin(), m_taps.cend(), [&](const auto& tap) { return tap->selects(stream); });
}

// Each tap is stopped explicitly because they are shared pointers. m_levels stays, so applyStored
// can build the taps again.
void AppVolumes::stopAll() {
    for (const auto& tap : std::as_const(m_taps)) tap->stop();
    m_taps.clear();
    m_tapObjects.clear();
}
