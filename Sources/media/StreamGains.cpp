#include "media/StreamGains.h"

#include "media/AppVolumes.h"
#include "platform/audio/AudioProcesses.h"
#include "platform/audio/LimiterSink.h"
#include "platform/audio/PulseAudio.h"
#include "platform/base/SerialQueue.h"
#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>

namespace {

constexpr quint32 kNearUnits = 2;
constexpr qint64 kMaxRecordBytes = 256 * 1024;
constexpr qsizetype kMaxChannels = 32;
constexpr qint64 kMaxVolume = 0x7fffffff;

// Reads and writes of the record, in order: a new controller reads what the last one wrote.
QThreadPool& recordQueue() {
    static QThreadPool* queue = newSerialQueue();
    return *queue;
}

QByteArray readRecord(const QString& path) { return ReadFile::bytes(path, kMaxRecordBytes); }

// An empty record is no file at all.
void writeRecord(const QString& path, const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        QFile::remove(path);
        return;
    }
    // Said once until a save works again: every gain change writes the record.
    static std::atomic<bool> failing{false};
    QString why;
    const bool saved = SaveFile::writePrivate(path, bytes, &why);
    if (!saved && !failing.exchange(true))
        qWarning("The stream volumes can't be saved to %s: %s", qPrintable(path), qPrintable(why));
    if (saved) failing = false;
}

QJsonArray toJson(const QList<quint32>& channels) {
    QJsonArray a;
    for (quint32 c : channels) a.append(qint64(c));
    return a;
}

std::optional<QList<quint32>> channelsOf(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    if (a.isEmpty() || a.size() > kMaxChannels) return std::nullopt;
    QList<quint32> out;
    for (const QJsonValue& c : a) {
        const qint64 n = c.toInteger(-1);
        if (!c.isDouble() || n < 0 || n > kMaxVolume) return std::nullopt;
        out.append(quint32(n));
    }
    return out;
}

// Some channel is above the other's.
bool louder(const QList<quint32>& a, const QList<quint32>& b) {
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] > b.value(i) + kNearUnits) return true;
    return false;
}

} // namespace

StreamGains& StreamGains::shared() {
    static StreamGains* instance = [] {
        auto* g =
            new StreamGains(PulseAudio::shared(), Support::dir(QString()) + QStringLiteral("/StreamVolumes.json"));
        PulseAudio::shared().start();
        g->start();
        return g;
    }();
    return *instance;
}

StreamGains::StreamGains(PulseAudio& pulse, QString recordPath, QObject* parent, QString limiterPlugin)
    : QObject(parent), m_pulse(pulse),
      m_limiter(std::make_unique<LimiterSink>(pulse, limiterPlugin.isEmpty() ? QString::fromLatin1(LimiterSink::kPlugin)
                                                                             : limiterPlugin)),
      m_recordPath(std::move(recordPath)) {
    // A stream it took in or let go may now be raised or be done with.
    connect(m_limiter.get(), &LimiterSink::changed, this, &StreamGains::schedule);
}

StreamGains::~StreamGains() = default;

void StreamGains::start() {
    if (std::exchange(m_started, true)) return;
    connect(&m_pulse, &PulseAudio::changed, this, &StreamGains::serverChanged);
    m_connected = m_pulse.snapshot().connected;
    // A limiter a crashed run left behind gives its streams back, unless it is wanted again.
    m_limiter->start();
    if (m_recordPath.isEmpty()) {
        loaded({});
        return;
    }
    QtConcurrent::run(&recordQueue(), [path = m_recordPath] {
        return readRecord(path);
    }).then(this, [this](const QByteArray& record) { loaded(record); });
}

void StreamGains::loaded(const QByteArray& record) {
    const QJsonObject root = QJsonDocument::fromJson(record).object();
    const qint64 cookie = root.value(QStringLiteral("cookie")).toInteger(-1);
    if (cookie >= 0 && cookie <= qint64(UINT32_MAX)) {
        m_cookie = quint32(cookie);
        for (const QJsonValue& v : root.value(QStringLiteral("streams")).toArray()) {
            const QJsonObject o = v.toObject();
            const qint64 index = o.value(QStringLiteral("index")).toInteger(-1);
            const auto own = channelsOf(o.value(QStringLiteral("own")));
            const auto set = channelsOf(o.value(QStringLiteral("set")));
            if (index < 0 || index > qint64(UINT32_MAX) || !own || !set || own->size() != set->size()) continue;
            // Not covered by any gain: the pass gives it its own volume back if it still has ours.
            Held h;
            h.original = *own;
            h.applied = *set;
            h.recorded = *set;
            for (const QJsonValue& name : o.value(QStringLiteral("names")).toArray())
                if (name.isString()) h.rememberedAs.append(name.toString());
            h.serial = m_nextSerial++;
            m_held.insert(quint32(index), h);
        }
    }
    m_loaded = true;
    becomeReadyIfDue();
    schedule();
}

void StreamGains::serverChanged() {
    ++m_changes;
    m_connected = m_pulse.snapshot().connected;
    becomeReadyIfDue();
    schedule();
}

void StreamGains::whenReady(QObject* context, std::function<void()> run) {
    if (ready()) {
        if (context) run();
        return;
    }
    m_whenReady.append({QPointer<QObject>(context), std::move(run)});
}

void StreamGains::becomeReadyIfDue() {
    if (!ready() || m_whenReady.isEmpty()) return;
    const auto waiting = std::exchange(m_whenReady, {});
    for (const auto& [context, run] : waiting)
        if (context) run();
}

quint64 StreamGains::add(Selects selects, std::shared_ptr<Gain> gain) {
    if (m_closed || !selects || !gain) return 0;
    const quint64 id = m_nextTap++;
    m_taps.append({id, std::move(selects), std::move(gain)});
    schedule();
    return id;
}

void StreamGains::remove(quint64 id) {
    const auto n = m_taps.removeIf([id](const Tap& t) { return t.id == id; });
    if (n > 0) schedule();
}

void StreamGains::update() { schedule(); }

bool StreamGains::near(const QList<quint32>& a, const QList<quint32>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if ((a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]) > kNearUnits) return false;
    return true;
}

void StreamGains::schedule() {
    if (std::exchange(m_passQueued, true)) return;
    // Changes of one turn (a gain dropped and another added) make one pass, so a stream that
    // moves between gains is written once.
    QTimer::singleShot(0, this, [this] {
        m_passQueued = false;
        pass();
    });
}

void StreamGains::pass() {
    if (!m_loaded) return;
    const PulseSnapshot s = m_pulse.snapshot();
    // While the server is away its streams may still be there when it is back: keep everything.
    if (!s.connected) return;
    bool changed = false;
    if (s.cookie != m_cookie) {
        // Another server run: its indices are other streams, but its memory of volumes remains.
        changed = !m_held.isEmpty();
        for (const Held& h : std::as_const(m_held)) forget(h);
        m_held.clear();
        m_released.clear();
        m_cookie = s.cookie;
    }
    QHash<quint32, const PulseStream*> present;
    for (const PulseStream& st : s.playback) present.insert(st.index, &st);
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (present.contains(it.key())) {
            ++it;
        } else {
            forget(*it);
            it = m_held.erase(it);
            changed = true;
        }
    }
    m_released.removeIf([&](quint32 index) { return !present.contains(index); });

    // The gain covering each stream; the limiter's own stream into the output is nobody's. A
    // stream raised by a gain above 1 plays through the limiter, and one already on it stays there
    // until its own volume is back.
    QHash<quint32, const Tap*> covering;
    QSet<quint32> loud;
    for (const PulseStream& st : s.playback) {
        if (st.channels.isEmpty() || m_released.contains(st.index) || LimiterSink::isOwnStream(st, s)) continue;
        const Tap* tap = nullptr;
        for (const Tap& t : std::as_const(m_taps))
            if (t.selects(st)) {
                tap = &t;
                break;
            }
        covering.insert(st.index, tap);
        const auto held = m_held.constFind(st.index);
        const bool raised = held != m_held.cend() && louder(held->applied, held->original);
        if ((tap && tap->gain->value.load(std::memory_order_relaxed) > 1) ||
            (raised && LimiterSink::carries(st.index, s)))
            loud.insert(st.index);
    }
    m_limiter->carry(loud);

    for (const PulseStream& st : s.playback) {
        if (!covering.contains(st.index)) continue;
        auto it = m_held.find(st.index);
        if (it != m_held.end() && it->writes == 0 && m_changes >= it->settleAt && !near(st.channels, it->applied)) {
            // Someone else set this stream's volume: theirs from now on.
            m_held.erase(it);
            m_released.insert(st.index);
            changed = true;
            continue;
        }
        const Tap* tap = covering.value(st.index);
        // Raised only once it plays through the limiter, so its first peaks are held down too.
        if (tap && loud.contains(st.index) && m_limiter->waitingFor(st.index, s)) continue;
        if (!tap) {
            if (it == m_held.end()) continue;
            it->tap = 0;
            if (it->applied != it->original) {
                write(st.index, *it, it->original);
                changed = true;
            } else if (it->writes == 0) {
                m_held.erase(it);
                changed = true;
            }
            continue;
        }
        if (it == m_held.end()) {
            Held h;
            h.identity = AudioProcesses::identify(st);
            h.rememberedAs = st.rememberedAs;
            h.original = st.channels;
            h.applied = st.channels;
            h.recorded = st.channels;
            h.serial = m_nextSerial++;
            // The server's stream restore starts a new stream of an application at the volume we
            // last set on one of its streams; its own volume is the one that stream had.
            const auto memo = m_memo.constFind(h.identity);
            if (!h.identity.isEmpty() && memo != m_memo.constEnd() && near(st.channels, memo->applied))
                h.original = memo->original;
            it = m_held.insert(st.index, h);
            changed = true;
        }
        it->tap = tap->id;
        const QList<quint32> target =
            PulseAudio::scaled(it->original, tap->gain->value.load(std::memory_order_relaxed));
        if (target != it->applied) {
            write(st.index, *it, target);
            changed = true;
        }
    }
    saveRecord();
    if (changed) emit passed();
}

void StreamGains::forget(const Held& held) {
    if (held.rememberedAs.isEmpty()) return;
    for (const QList<quint32>& ours : {held.applied, held.recorded}) {
        if (ours == held.original) continue;
        const auto reset = [pulse = &m_pulse, names = held.rememberedAs, ours, own = held.original] {
            pulse->resetRememberedVolume(names, ours, own);
        };
        reset();
        // The server may store the stream's last volume a moment after it is gone: look again.
        for (int ms : {500, 2000}) QTimer::singleShot(ms, this, reset);
    }
}

void StreamGains::write(quint32 index, Held& held, const QList<quint32>& channels) {
    // A restore that never lands leaves the stream at what we set before it.
    held.recorded = held.tap == 0 ? held.applied : channels;
    held.applied = channels;
    ++held.writes;
    if (!held.identity.isEmpty()) m_memo.insert(held.identity, {held.original, channels});
    QPointer<StreamGains> self(this);
    m_pulse.setStreamVolume(index, channels, [self, index, serial = held.serial](const PulseWrite& w) {
        if (self) self->written(index, serial, w.accepted);
    });
}

void StreamGains::written(quint32 index, quint64 serial, bool accepted) {
    auto it = m_held.find(index);
    if (it == m_held.end() || it->serial != serial) return;
    --it->writes;
    it->settleAt = m_changes + 1;
    if (!accepted) {
        // Gone, or its volume cannot be set: nothing more to do with it.
        m_held.erase(it);
        m_released.insert(index);
    } else if (it->writes == 0) {
        it->recorded = it->applied;
        if (it->tap == 0 && it->applied == it->original) m_held.erase(it);
    }
    saveRecord();
    emit passed();
}

bool StreamGains::writing() const {
    return std::any_of(m_held.cbegin(), m_held.cend(), [](const Held& h) { return h.writes > 0; });
}

bool StreamGains::busy() const { return writing() || !m_limiter->cleared(); }

void StreamGains::saveRecord() {
    if (!m_loaded || m_recordPath.isEmpty()) return;
    QJsonArray streams;
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it) {
        if (it->recorded == it->original) continue;
        streams.append(QJsonObject{{QStringLiteral("index"), qint64(it.key())},
                                   {QStringLiteral("own"), toJson(it->original)},
                                   {QStringLiteral("set"), toJson(it->recorded)},
                                   {QStringLiteral("names"), QJsonArray::fromStringList(it->rememberedAs)}});
    }
    QByteArray bytes;
    if (!streams.isEmpty())
        bytes = QJsonDocument(
                    QJsonObject{{QStringLiteral("cookie"), qint64(m_cookie)}, {QStringLiteral("streams"), streams}})
                    .toJson(QJsonDocument::Compact);
    if (m_lastRecord == bytes) return;
    m_lastRecord = bytes;
    (void)QtConcurrent::run(&recordQueue(), [path = m_recordPath, bytes] { writeRecord(path, bytes); });
}

bool StreamGains::restoreAll(int waitMs) {
    m_closed = true;
    m_taps.clear();
    if (!m_loaded) return false;
    QDeadlineTimer deadline(waitMs);
    pass();
    if (busy()) {
        QEventLoop loop;
        const auto check = [&] {
            if (!busy()) loop.quit();
        };
        const auto done = connect(this, &StreamGains::passed, &loop, check);
        const auto moved = connect(m_limiter.get(), &LimiterSink::changed, &loop, check);
        QTimer::singleShot(std::max<qint64>(deadline.remainingTime(), 0), &loop, &QEventLoop::quit);
        loop.exec();
        disconnect(done);
        disconnect(moved);
    }
    saveRecord();
    // The record on disk matches what is left before the program goes.
    recordQueue().waitForDone(int(std::max<qint64>(deadline.remainingTime(), 100)));
    return m_held.isEmpty();
}
