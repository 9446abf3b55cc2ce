#pragma once

#include "platform/audio/PulseAudio.h"
#include "support/PulseSession.h"

#include <QProcess>
#include <memory>
#include <optional>
#include <utility>

// Playback streams of a private sound server, as a client of ours sees them.
namespace PlaybackStreams {

inline constexpr quint32 kNone = quint32(-1);

// A 30 s tone on a sink ("one" unless said) and its sink input index once `pulse` shows it (kNone
// when it never does). `asPid` makes the stream say it belongs to that process.
std::pair<std::unique_ptr<QProcess>, quint32> tone(PulseSession& session, const PulseAudio& pulse, double hertz,
                                                   qint64 asPid = 0, double amplitude = 0.3,
                                                   const QString& sink = QStringLiteral("one"));
// The name of the sink the stream plays on; empty when it is gone.
QString sinkOf(const PulseAudio& pulse, quint32 index);
// The loudest sample sink "one" plays (heard at its monitor) over `frames` frames at 44.1 kHz,
// after `skip` frames of what was already under way; none when that much never came.
std::optional<float> loudest(PulseAudio& pulse, int skip = 22050, int frames = 22050);
// The stream's channel volumes in the latest snapshot; empty when it is gone.
QList<quint32> channels(const PulseAudio& pulse, quint32 index);
// Waits until the stream plays at full volume times `gain`.
bool becomes(const PulseAudio& pulse, quint32 index, double gain);
// The stream keeps full volume times `gain` for a while.
bool stays(const PulseAudio& pulse, quint32 index, double gain);

} // namespace PlaybackStreams
