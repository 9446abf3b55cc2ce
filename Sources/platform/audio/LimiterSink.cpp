#include "platform/audio/LimiterSink.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace {

// No change heard after a request: look again anyway (a repeated request does no harm).
constexpr int kSettleMs = 300;
constexpr qsizetype kMaxNameLength = 256;

} // namespace

LimiterSink::LimiterSink(PulseAudio& pulse, QString plugin, QObject* parent)
    : QObject(parent), m_pulse(pulse), m_plugin(std::move(plugin)) {}

LimiterSink::~LimiterSink() = default;

void LimiterSink::start() {
    if (std::exchange(m_started, true)) return;
    connect(&m_pulse, &PulseAudio::changed, this, [this] {
        m_awaiting = false;
        schedule();
    });
    schedule();
}

QString LimiterSink::arguments(const QString& master, const QString& plugin) {
    // Names come from the server and from other programs: anything but the characters device names
    // are made of could close the value and add arguments (another plugin path, for one).
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.:@+-]+$"));
    if (master.size() > kMaxNameLength || !safe.match(master).hasMatch() || !safe.match(plugin).hasMatch()) return {};
    // Input gain 0 dB; a ceiling of -0.5 dB (0.944) keeps peaks under full scale after the output's
    // own conversion; 0.1 s of release lets a loud passage fade back without pumping.
    return QStringLiteral("sink_name=%1 sink_properties=\"device.description='Lumbra Limiter'\" master=%2 plugin=%3 "
                          "label=fastLookaheadLimiter control=0,-0.5,0.1")
        .arg(QLatin1String(kSinkName), master, plugin);
}

QString LimiterSink::outputOf(const PulseSnapshot& s) {
    if (s.defaultSink != QLatin1String(kSinkName) && s.sink(s.defaultSink)) return s.defaultSink;
    const PulseDevice* ours = s.sink(QString::fromLatin1(kSinkName));
    return ours ? ours->master : QString();
}

void LimiterSink::carry(const QSet<quint32>& streams) {
    if (m_wanted.isEmpty() && !streams.isEmpty()) m_failed = false; // a new start tries again
    if (streams == m_wanted) return;
    m_wanted = streams;
    schedule();
}

bool LimiterSink::carries(quint32 stream, const PulseSnapshot& s) {
    const PulseDevice* ours = s.sink(QString::fromLatin1(kSinkName));
    if (!ours) return false;
    for (const PulseStream& st : s.playback)
        if (st.index == stream) return st.device == ours->index;
    return false;
}

bool LimiterSink::isOwnStream(const PulseStream& stream, const PulseSnapshot& s) {
    const PulseDevice* ours = s.sink(QString::fromLatin1(kSinkName));
    return ours && ours->module != PulseDevice::kNoModule && stream.module == ours->module;
}

bool LimiterSink::waitingFor(quint32 stream, const PulseSnapshot& s) const {
    if (m_failed || !m_wanted.contains(stream) || m_unmovable.contains(stream)) return false;
    const PulseDevice* output = s.sink(outputOf(s));
    if (!output) return false;
    for (const PulseStream& st : s.playback)
        if (st.index == stream) return st.device == output->index;
    return false;
}

bool LimiterSink::settled() const {
    if (m_busy || m_awaiting || m_queued) return false;
    const PulseSnapshot s = m_pulse.snapshot();
    if (!s.connected) return true; // nothing to be done about it
    return !m_wanted.isEmpty() || !s.sink(QString::fromLatin1(kSinkName));
}

bool LimiterSink::cleared() const {
    if (m_busy || m_awaiting || m_queued) return false;
    const PulseSnapshot s = m_pulse.snapshot();
    return !s.connected || !s.sink(QString::fromLatin1(kSinkName));
}

void LimiterSink::schedule() {
    if (!m_started || std::exchange(m_queued, true)) return;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        step();
    });
}

void LimiterSink::setState(State state) {
    if (m_state == state) return;
    m_state = state;
    emit changed();
}

void LimiterSink::done(bool accepted) {
    m_busy = false;
    m_worked = true;
    // The server's change comes a moment after its answer: wait for it, or a little while.
    m_awaiting = accepted;
    if (accepted)
        QTimer::singleShot(kSettleMs, this, [this] {
            m_awaiting = false;
            schedule();
        });
    schedule();
}

void LimiterSink::step() {
    if (m_busy || m_awaiting) return;
    const PulseSnapshot s = m_pulse.snapshot();
    if (!s.connected) return;
    if (s.cookie != m_cookie) {
        // Another server run: nothing learnt about the last one holds.
        m_cookie = s.cookie;
        m_unmovable.clear();
        m_failed = false;
    }
    QSet<quint32> present;
    for (const PulseStream& st : s.playback) present.insert(st.index);
    m_unmovable.intersect(present);

    QPointer<LimiterSink> self(this);
    const auto move = [&](quint32 index, const QString& sink) {
        m_busy = true;
        m_pulse.moveStream(index, sink, [self, index](const PulseWrite& w) {
            if (!self) return;
            if (!w.accepted) self->m_unmovable.insert(index);
            self->done(w.accepted);
        });
    };
    const PulseDevice* ours = s.sink(QString::fromLatin1(kSinkName));
    const QString output = outputOf(s);
    const bool wanted = !m_wanted.isEmpty() && !m_failed;

    // Not needed, or in front of an output that is no longer the default: its streams go back
    // first, so none is left for the server to place, then the sink goes.
    if (ours && (!wanted || ours->master != output)) {
        for (const PulseStream& st : s.playback)
            if (st.device == ours->index && !m_unmovable.contains(st.index)) return move(st.index, output);
        if (ours->module != PulseDevice::kNoModule) {
            m_busy = true;
            m_pulse.unloadModule(ours->module, [self](const PulseWrite& w) {
                if (self) self->done(w.accepted);
            });
            return;
        }
    }
    if (!wanted) {
        setState(m_failed ? State::Unavailable : State::Off);
        if (std::exchange(m_worked, false)) emit changed();
        return;
    }
    if (!ours) {
        const QString args = arguments(output, m_plugin);
        // With flat volumes a raised stream raises the output itself, after any limiter.
        const PulseDevice* target = s.sink(output);
        if (args.isEmpty() || (target && target->flatVolume)) {
            m_failed = true;
            setState(State::Unavailable);
            return;
        }
        setState(State::Starting);
        m_busy = true;
        m_pulse.loadModule(QStringLiteral("module-ladspa-sink"), args, [self](const PulseWrite& w) {
            if (!self) return;
            if (!w.accepted) {
                qInfo("The limiter for boosted sound is not available here: %s", qPrintable(w.error));
                self->m_failed = true;
                self->setState(State::Unavailable);
            }
            self->done(w.accepted);
        });
        return;
    }
    setState(State::On);
    const PulseDevice* master = s.sink(output);
    for (const PulseStream& st : s.playback) {
        if (m_unmovable.contains(st.index) || isOwnStream(st, s)) continue;
        if (st.device == ours->index && !m_wanted.contains(st.index)) return move(st.index, output);
        if (master && st.device == master->index && m_wanted.contains(st.index)) return move(st.index, ours->name);
    }
    if (std::exchange(m_worked, false)) emit changed();
}
