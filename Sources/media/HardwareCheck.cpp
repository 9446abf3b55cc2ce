/*
 * Probes input access, the sound server and the level meter, collects the answers in a Facts value
 * and turns it into text. report() blocks its thread while it waits and samples, whereas format()
 * and floatText() only build strings and can be used on given facts.
 */
#include "media/HardwareCheck.h"

#include "media/AudioLevels.h"
#include "platform/audio/PulseAudio.h"
#include "platform/x11/InputAccess.h"

#include <QThread>

#include <charconv>
#include <cmath>

namespace HardwareCheck {

namespace {

const char* word(bool v) { return v ? "true" : "false"; }

// The server answers within a moment when it runs; without one the wait ends empty-handed.
PulseSnapshot connected(PulseAudio& pulse, int waitMs) {
    pulse.start();
    // Looks before it sleeps, so a server that is already connected costs no wait. With waitMs
    // 1500 the last look follows 150 sleeps, and its snapshot is returned even when still
    // unconnected.
    for (int waited = 0;; waited += 10) {
        PulseSnapshot s = pulse.snapshot();
        if (s.connected || waited >= waitMs) return s;
        QThread::msleep(10);
    }
}

} // namespace

QString floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // to_chars writes 1.0f as "1", which becomes "1.0"; "0.42" and "1e-05" already show they are
    // fractional. Infinity and NaN stay as they are.
    if (std::isfinite(value) && !text.contains('.') && !text.contains('e')) text += QStringLiteral(".0");
    return text;
}

QString format(const Facts& f) {
    QString out;
    out += QStringLiteral("audio tap: %1, loudest band: %2\n")
               .arg(f.tapRunning ? "running" : "failed", floatText(f.loudest));
    out += QStringLiteral("accessibility: %1\n").arg(word(f.accessibility));
    out += QStringLiteral("input monitoring: %1\n").arg(word(f.inputMonitoring));
    out += QStringLiteral("key tap: %1\n").arg(f.keyTap ? "ok" : "refused");
    out += QStringLiteral("output: %1 (transport %2)\n").arg(f.output).arg(f.transport);
    out += QStringLiteral("mute main: %1, left: %2, right: %3\n").arg(f.muteMain, f.muteLeft, f.muteRight);
    out += QStringLiteral("volume: %1, muted: %2\n").arg(floatText(f.volume), word(f.muted));
    return out;
}

QString report() { return report(PulseAudio::shared(), Timing{}); }

QString report(PulseAudio& pulse, const Timing& timing) {
    Facts f;
    const InputAccess::Facts input = InputAccess::probe();
    f.keyTap = input.grab;

    const PulseSnapshot s = connected(pulse, timing.connectMs);
    AudioLevels levels(pulse);
    // Paired with release() below; the readings and the running() result are taken between the
    // two.
    levels.retain();
    // A meter that never started hears nothing: no point listening to it.
    for (int i = 0; levels.running() && i < timing.samples; ++i) {
        QThread::msleep(timing.intervalMs);
        for (float band : levels.levels()) f.loudest = std::max(f.loudest, band);
    }
    // Asked again after sampling: a meter that stopped partway counts as failed too, and its peak
    // is dropped.
    f.tapRunning = levels.running();
    if (!f.tapRunning) f.loudest = 0;
    levels.release();

    f.accessibility = input.post;
    f.inputMonitoring = input.watch;
    // Without a default output the Facts defaults stand: "Output", transport 0, "none" and volume
    // 0.
    if (const PulseDevice* out = s.sink(s.defaultSink)) {
        f.output = out->description;
        f.transport = out->transport;
        // The sound server gives every output one mute of its own, never one per channel.
        f.muteMain = QStringLiteral("settable");
        f.volume = float(out->volume);
        f.muted = out->muted;
    }
    return format(f);
}

} // namespace HardwareCheck
