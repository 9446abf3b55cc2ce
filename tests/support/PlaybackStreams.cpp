#include "support/PlaybackStreams.h"

namespace PlaybackStreams {

std::pair<std::unique_ptr<QProcess>, quint32> tone(PulseSession& session, const PulseAudio& pulse, double hertz,
                                                   qint64 asPid) {
    // The server takes a client's properties from its environment.
    if (asPid > 0) qputenv("PULSE_PROP", QByteArray("application.process.id=") + QByteArray::number(asPid));
    auto p = session.playTone("one", hertz, 30.0);
    if (asPid > 0) qunsetenv("PULSE_PROP");
    if (!p) return {nullptr, kNone};
    const qint64 pid = asPid > 0 ? asPid : p->processId();
    quint32 index = kNone;
    waitUntil([&] {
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
    const QList<quint32> want = PulseAudio::scaled({PulseAudio::kNormVolume}, gain);
    return waitUntil([&] { return channels(pulse, index) == want; });
}

bool stays(const PulseAudio& pulse, quint32 index, double gain) {
    const QList<quint32> want = PulseAudio::scaled({PulseAudio::kNormVolume}, gain);
    return !waitUntil([&] { return channels(pulse, index) != want; }, 300);
}

} // namespace PlaybackStreams
