#include "platform/audio/AudioProcesses.h"

#include "platform/apps/AppIdentity.h"
#include "platform/audio/LimiterSink.h"

#include <QHash>

QString AudioProcesses::identify(const PulseStream& s) {
    // Most specific first; a name the alias table does not know passes through as it is.
    const QString names[] = {s.flatpakID, s.appID, s.binary, s.iconName, s.appName};
    for (const QString& n : names)
        if (auto id = AppIdentity::bundleID(n)) return *id;
    for (const QString& n : names)
        if (!n.trimmed().isEmpty()) return n.trimmed();
    return {};
}

QList<AudioProcess> AudioProcesses::list() { return of(PulseAudio::shared().snapshot()); }

QList<AudioProcess> AudioProcesses::of(const PulseSnapshot& snapshot) {
    QList<AudioProcess> out;
    QHash<QString, qsizetype> byKey;
    const auto entry = [&](const PulseStream& s) -> AudioProcess& {
        const QString id = identify(s);
        QString key = s.pid > 0 ? QString::number(s.pid) : QStringLiteral("app:") + id;
        if (s.pid <= 0 && id.isEmpty()) key = QStringLiteral("stream:%1:%2").arg(s.index).arg(out.size());
        auto it = byKey.constFind(key);
        if (it == byKey.constEnd()) {
            AudioProcess p;
            p.pid = std::max<qint64>(s.pid, 0);
            p.bundleID = id;
            p.name = s.appName.isEmpty() ? s.binary : s.appName;
            it = byKey.insert(key, out.size());
            out.append(p);
        }
        return out[*it];
    };
    for (const PulseStream& s : snapshot.recording) {
        AudioProcess& p = entry(s);
        p.recording.append(s.index);
        // A sink's monitor is what the computer plays, not a microphone.
        const PulseDevice* source = snapshot.sourceByIndex(s.device);
        if (!s.corked && !(source && source->isMonitor)) p.input = true;
    }
    for (const PulseStream& s : snapshot.playback) {
        // The boost's limiter plays into the output for the streams it carries: no application.
        if (LimiterSink::isOwnStream(s, snapshot)) continue;
        AudioProcess& p = entry(s);
        p.playback.append(s.index);
        if (!s.corked) p.output = true;
    }
    return out;
}
