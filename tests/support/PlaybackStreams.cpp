/*
 * Plays tones on a private sound server and judges what became of them from PulseAudio snapshots.
 * tone() gives the stream index that the other look-ups take, and they ask for a snapshot on every
 * call instead of keeping one. Waiting goes through waitUntil(), which keeps the event loop
 * turning meanwhile.
 */
#include "support/PlaybackStreams.h"

#include <atomic>
#include <cmath>

namespace PlaybackStreams {

std::pair<std::unique_ptr<QProcess>, quint32> tone(PulseSession& session, const PulseAudio& pulse, double hertz,
                                                   qint64 asPid, double amplitude, const QString& sink) {
    // The server takes a client's properties from its environment.
    if (asPid > 0) qputenv("PULSE_PROP", QByteArray("application.process.id=") + QByteArray::number(asPid));
    // The variable belongs to the whole process, so it is set just around this call: playTone()
    // copies the environment for its child, and clients started later must not claim the same
    // process id.
    auto p = session.playTone(sink, hertz, 30.0, amplitude);
    if (asPid > 0) qunsetenv("PULSE_PROP");
    if (!p) return {nullptr, kNone};
    const qint64 pid = asPid > 0 ? asPid : p->processId();
    quint32 index = kNone;
    waitUntil([&] {
        // A stream is known by its process id alone, so asPid should not be shared with another
        // live stream. One without channel volumes yet is passed over until it has some.
        for (const PulseStream& s : pulse.snapshot().playback)
            if (s.pid == pid && !s.channels.isEmpty()) index = s.index;
        return index != kNone;
    });
    return {std::move(p), index};
}

QList<quint32> channels(const PulseAudio& pulse, quint32 index) {
    for (const PulseStream& s : pulse.snapshot().playback)
        if (s.index == index) return s.channels;
    return {};
}

bool becomes(const PulseAudio& pulse, quint32 index, double gain) {
    // One entry because the tones are mono. The lists are compared whole and without tolerance, so
    // a stream with two channels would never match.
    const QList<quint32> want = PulseAudio::scaled({PulseAudio::kNormVolume}, gain);
    return waitUntil([&] { return channels(pulse, index) == want; });
}

bool stays(const PulseAudio& pulse, quint32 index, double gain) {
    const QList<quint32> want = PulseAudio::scaled({PulseAudio::kNormVolume}, gain);
    // Looks for a change during 300 ms. A stream that disappears has an empty list, which differs
    // too, so the answer is then false.
    return !waitUntil([&] { return channels(pulse, index) != want; }, 300);
}

QString sinkOf(const PulseAudio& pulse, quint32 index) {
    // One snapshot serves both look-ups, so the stream's device index and the list of sinks belong
    // together.
    const PulseSnapshot s = pulse.snapshot();
    for (const PulseStream& st : s.playback)
        if (st.index == index)
            for (const PulseDevice& d : s.sinks)
                if (d.index == st.device) return d.name;
    return {};
}

std::optional<float> loudest(PulseAudio& pulse, int skip, int frames) {
    // Written on the server thread, read here once it is done.
    std::atomic<float> peak{0};
    std::atomic<int> seen{0};
    // Declared after peak and seen, which the callback refers to, so the early return below
    // destroys the recording before them.
    auto recording = pulse.record("one.monitor", "peak", 1, 44100, [&](const float* s, size_t n, int) {
        float m = peak.load(std::memory_order_relaxed);
        // The count before this block places its samples: with 22000 seen and a skip of 22050, a
        // block of 100 counts from its 51st sample on. With one channel a sample is a frame.
        const int before = seen.fetch_add(int(n), std::memory_order_relaxed);
        for (size_t i = 0; i < n; ++i)
            if (before + int(i) >= skip) m = std::max(m, std::abs(s[i]));
        peak.store(m, std::memory_order_relaxed);
    });
    if (!recording) return std::nullopt;
    if (!waitUntil([&] { return seen.load() >= skip + frames; }, 20000)) return std::nullopt;
    recording.reset();
    return peak.load();
}

} // namespace PlaybackStreams
