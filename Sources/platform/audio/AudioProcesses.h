#pragma once

#include "platform/audio/PulseAudio.h"

#include <QList>
#include <QString>

// A process that has audio streams on the sound server.
struct AudioProcess {
    qint64 pid = 0;           // 0 when the server does not know it
    QString bundleID;         // the application's identifier (AppIdentity), empty when none
    QString name;             // what the application calls itself
    bool input = false;       // records a microphone or another real source, not paused
    bool output = false;      // plays, not paused
    QList<quint32> playback;  // its sink inputs
    QList<quint32> recording; // its source outputs
    bool operator==(const AudioProcess&) const = default;
};

namespace AudioProcesses {

// The processes of the shared server's latest snapshot; any thread, never blocks. Recording
// processes come first, in the order of their oldest stream.
QList<AudioProcess> list();
// The same from a given snapshot. Streams without a process id group by application.
QList<AudioProcess> of(const PulseSnapshot& snapshot);
// The application identifier of one stream, from its most specific name.
QString identify(const PulseStream& stream);

} // namespace AudioProcesses
