/*
 * Finds external monitors and sends them brightness levels through a DDC channel. setBrightness()
 * and follow() both end in send(), which limits the rate per monitor and passes what is due to
 * write(). Channel calls run on the worker queue with copied values, and refresh() posts its
 * results back by a queued call, so the lists and hashes change on the main thread and need no
 * lock.
 */
#include "home/Displays.h"

#include "platform/base/SerialQueue.h"
#include "platform/files/Defaults.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint8 kSetLength = 0x84;
constexpr quint8 kSetOpcode = 0x03;
constexpr quint8 kChecksumSeed = 0x6E ^ 0x51;

} // namespace

std::array<quint8, 6> Displays::setPacket(quint8 vcp, quint16 value) {
    std::array<quint8, 6> p{kSetLength, kSetOpcode, vcp, quint8(value >> 8), quint8(value & 0xFF), 0};
    quint8 sum = kChecksumSeed;
    // The seed is 0x3F. For code 0x10 and value 50 the sum runs 0xBB, 0xB8, 0xA8, 0xA8, 0x9A, and
    // 0x9A becomes the last byte.
    for (int i = 0; i < 5; ++i) sum ^= p[i];
    p[5] = sum;
    return p;
}

int Displays::value(double level) {
    // Written as a negation so that NaN also gives 0. Above it, 0.625 becomes 62.5 and rounds to
    // 63.
    if (!(level > 0)) return 0;
    return int(std::round(std::min(level, 1.0) * 100));
}

double Displays::level(const Ddc::Reading& reading) {
    const int maximum = reading.maximum == 0 ? 1 : reading.maximum;
    return std::clamp(double(reading.current) / maximum, 0.0, 1.0);
}

QList<Displays::External> Displays::externals(const QList<Ddc::Monitor>& monitors) {
    QList<External> list;
    for (const Ddc::Monitor& m : monitors) {
        // The number is the position in the whole list: an unnamed monitor after a named one is
        // "Display 2". A model of only spaces counts as unnamed.
        const QString name =
            m.model.trimmed().isEmpty() ? QStringLiteral("Display %1").arg(list.size() + 1) : m.model.trimmed();
        list.append({m.connector, name});
    }
    return list;
}

// A queue passed in must run one task at a time, or reads and writes to a monitor could overlap.
Displays::Displays(Ddc::Channel& channel, QThreadPool* queue, QObject* parent)
    : QObject(parent), m_channel(channel), m_queue(queue ? queue : newSerialQueue(true)) {}

Displays& Displays::shared() {
    static const std::unique_ptr<Ddc::Channel> channel = Ddc::libddcutil();
    static Displays* displays = new Displays(*channel);
    return *displays;
}

bool Displays::following() {
    const Defaults& d = Defaults::shared();
    return d.boolValue(QStringLiteral("displays.ddc")) && d.boolValue(QStringLiteral("displays.keysControlExternal"));
}

void Displays::refresh(bool redetect, QObject* context, Found done) {
    // The first search finds; only later ones need the library to forget and look again.
    const bool again = redetect && m_found;
    Ddc::Channel* channel = &m_channel;
    QPointer<Displays> self(this);
    QPointer<QObject> target(context);
    m_queue->start([channel, again, self, target, done = std::move(done)] {
        const QList<External> list = externals(channel->detect(again));
        Levels levels;
        for (const External& e : list)
            if (const auto reading = channel->getVcp(e.id, kBrightness)) levels.insert(e.id, level(*reading));
        if (!self) return;
        // The list is stored even when the context is gone; only the callback is skipped then.
        // m_found is set before the callback, so a callback can already rely on last().
        QMetaObject::invokeMethod(
            self.data(),
            [self, target, list, levels, done] {
                self->m_externals = list;
                self->m_found = true;
                if (target && done) done(list, levels);
            },
            Qt::QueuedConnection);
    });
}

void Displays::setBrightness(const External& external, double level) { send(external.id, value(level)); }

void Displays::follow(float level) {
    if (!following()) return;
    const int v = value(double(level));
    if (!m_found) {
        // A search takes seconds on some machines: the keys' later levels wait for the same one.
        const bool searching = m_followHeld.has_value();
        // With 0.4, 0.5 and 0.6 arriving during one search, the first starts it, the others
        // replace the held value, and each monitor gets only 60.
        m_followHeld = v;
        if (searching) return;
        refresh(false, this, [this](const QList<External>& list, const Levels&) {
            const int latest = m_followHeld.value_or(0);
            m_followHeld.reset();
            for (const External& e : list) send(e.id, latest);
        });
        return;
    }
    for (const External& e : m_externals) send(e.id, v);
}

void Displays::send(const QString& id, int value) {
    const qint64 now = Clock::current().monotonicNsecs();
    const qint64 window = qint64(kThrottle * 1e9);
    const auto last = m_lastWrite.constFind(id);
    // With values at 0, 20 and 40 ms, the first is written at once, the second sets a 40 ms timer,
    // and the third only replaces the held value, which goes out at about 60 ms.
    if (last != m_lastWrite.cend() && now - *last < window) {
        // Too soon: keep the newest value for when the window closes.
        m_held.insert(id, value);
        DelayedWorkHandle& flush = m_flush[id];
        if (!flush || flush->done() || flush->cancelled()) {
            // Whole milliseconds, rounded up: a timer never closes the window early.
            const double wait = std::ceil(double(*last + window - now) / 1e6) / 1000;
            flush = Clock::current().after(wait, this, [this, id] {
                const auto held = m_held.constFind(id);
                if (held == m_held.cend()) return;
                // Copied first, because removing the entry invalidates the iterator.
                const int v = *held;
                m_held.remove(id);
                write(id, v);
            });
        }
        return;
    }
    // A timer may still be pending; with the held value gone it does nothing, so an older level
    // cannot follow this newer one.
    m_held.remove(id);
    write(id, value);
}

void Displays::write(const QString& id, int value) {
    // The window counts from the moment the write is queued, not from when the worker carries it
    // out.
    m_lastWrite.insert(id, Clock::current().monotonicNsecs());
    Ddc::Channel* channel = &m_channel;
    m_queue->start([channel, id, value] { channel->setVcp(id, kBrightness, quint16(value)); });
}
