/*
 * Mirrors the sound server's devices, default output and default input into members with change
 * signals, and writes volume, mute and default choices back. State enters by two paths: apply
 * takes a whole snapshot, while the read-back of a write goes through outputWritten or micWritten.
 * Callers use device ids, but writes address a device by its pulseName. Output writes stamp
 * m_selfChange first, so the snapshot they cause is not announced as a change from outside.
 */
#include "media/AudioDevices.h"

#include "core/Haptic.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/audio/LimiterSink.h"
#include "platform/audio/PulseAudio.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {
// A change seen up to 500 ms after a write of our own shows no popup; at 501 ms it counts as made
// elsewhere.
constexpr qint64 kOwnChangeMs = 500;
constexpr double kPopupSeconds = 1.5;
} // namespace

AudioDevices& AudioDevices::shared() {
    static AudioDevices* instance = new AudioDevices(PulseAudio::shared(), NotchModel::shared(), Defaults::shared());
    return *instance;
}

AudioDevices::AudioDevices(PulseAudio& pulse, NotchModel& notch, Defaults& defaults, QObject* parent)
    : QObject(parent), m_pulse(pulse), m_notch(notch), m_defaults(defaults) {
    // No Focus modes are read yet, so popups are never held back for one.
    quiet = [] { return false; };
}

void AudioDevices::start() {
    if (m_started) return;
    m_started = true;
    // Connected before the server is started so that no change is missed; the reload below takes
    // whatever state is already there.
    connect(&m_pulse, &PulseAudio::changed, this, &AudioDevices::reload);
    m_pulse.start();
    reload();
}

void AudioDevices::reload() { apply(m_pulse.snapshot()); }

// The pointer leads into m_devices and holds only until apply replaces the list, so the writers
// copy pulseName before they hand over a callback. An id of 0 stands for no device.
const AudioDevices::Device* AudioDevices::device(quint32 id) const {
    if (id == 0) return nullptr;
    for (const Device& d : m_devices)
        if (d.id == id) return &d;
    return nullptr;
}

QString AudioDevices::name() const {
    const Device* d = device(m_outputID);
    return d ? d->name : QStringLiteral("Output");
}

void AudioDevices::apply(const PulseSnapshot& s) {
    QList<Device> list;
    // The boost's limiter sits in front of the output: no device to choose.
    for (const PulseDevice& d : s.sinks)
        if (d.name != QLatin1String(LimiterSink::kSinkName))
            list.append({d.id, d.description, true, false, d.name, d.transport});
    // A monitor is the sink's own sound, not an input device.
    for (const PulseDevice& d : s.sources)
        if (!d.isMonitor) list.append({d.id, d.description, false, true, d.name});

    const PulseDevice* out = s.sink(s.defaultSink);
    const PulseDevice* in = s.source(s.defaultSource);
    // A monitor as default source counts as having no input, in line with the list above.
    if (in && in->isMonitor) in = nullptr;
    // Only levels above 0 are remembered, by source name, so that toggleMic has an audible one to
    // restore.
    if (in && in->volume > 0) m_micLevels.insert(in->name, in->volume);

    const quint32 outputID = out ? out->id : 0;
    const double volume = out ? out->volume : 0;
    const bool muted = out && out->muted;
    // Changes of the same output's volume or mute, seen after the first load, come from outside
    // unless the program just made one itself.
    const bool announce =
        m_loaded && outputID != 0 && outputID == m_outputID && (volume != m_volume || muted != m_muted);

    // The choice to announce is made above because the steps from here overwrite the values it
    // compares. Going from 0.4 to 0.5 on one output is announced; switching to another output with
    // a different volume is not.
    if (list != m_devices) {
        m_devices = list;
        emit devicesChanged();
        emit changed();
    }
    if (outputID != m_outputID) {
        m_outputID = outputID;
        emit outputIDChanged(outputID);
        emit changed();
    }
    const quint32 inputID = in ? in->id : 0;
    if (inputID != m_inputID) {
        m_inputID = inputID;
        emit inputIDChanged(inputID);
        emit changed();
    }
    // Comes after the ids, so a listener to volumeChanged already finds the output that the volume
    // belongs to.
    publish(volume, muted);
    // An input at level 0 counts as muted; having no input does not.
    setMicMuted(in && (in->muted || in->volume == 0));
    // Falls back to false when the connection is lost, so the first snapshot after a reconnection
    // is not announced.
    m_loaded = s.connected;
    if (announce) announceVolume();
}

// Equal values emit nothing, so a snapshot that repeats what a read-back already published stays
// silent.
void AudioDevices::publish(double volume, bool muted) {
    if (volume != m_volume) {
        m_volume = volume;
        emit volumeChanged(volume);
        emit changed();
    }
    if (muted != m_muted) {
        m_muted = muted;
        emit mutedChanged(muted);
        emit changed();
    }
}

void AudioDevices::setMicMuted(bool v) {
    if (v == m_micMuted) return;
    m_micMuted = v;
    emit micMutedChanged(v);
    emit changed();
}

// Each limit belongs to the step above it: 0.33 shows one wave, 0.34 two and 0.67 three. Mute wins
// over any level.
QString AudioDevices::volumeSymbol(double level, bool muted) {
    if (muted || level <= 0) return QStringLiteral("speaker.slash.fill");
    if (level < 0.34) return QStringLiteral("speaker.wave.1.fill");
    if (level < 0.67) return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

// The limits belong to the upper colour: 0.2 is already orange and 0.6 green.
QColor AudioDevices::levelTint(double level, bool colorCoded) {
    if (!colorCoded) return Qt::white;
    if (level < 0.2) return NamedColors::color(NamedColor::Red);
    if (level < 0.6) return NamedColors::color(NamedColor::Orange);
    return NamedColors::color(NamedColor::Green);
}

void AudioDevices::announceVolume() {
    if (!m_defaults.boolValue(QStringLiteral("hud.volume"))) return;
    if (m_selfChange.isValid() && m_selfChange.msecsTo(now()) <= kOwnChangeMs) return;
    if (m_notch.isOpen() || (quiet && quiet())) return;
    // A muted output shows an empty bar, whatever volume it keeps underneath.
    const double level = m_muted ? 0 : m_volume;
    const QColor tint = levelTint(level, m_defaults.boolValue(QStringLiteral("ui.colorCodedLevels")));
    m_notch.flash(HUD::levelHUD(volumeSymbol(level, m_muted), level, tint), kPopupSeconds);
}

// The default output may have changed while the write was under way; without the name check the
// old sink's volume would be published as the new one's.
void AudioDevices::outputWritten(const QString& sink, const PulseWrite& w) {
    const Device* out = device(m_outputID);
    if (!w.readBack || !out || out->pulseName != sink) return;
    publish(w.volume, w.muted);
}

void AudioDevices::setVolume(double volume) {
    Haptic::step(volume);
    m_selfChange = now();
    const Device* out = device(m_outputID);
    // Without an output there is nothing to write to; the failure stays quiet.
    if (!out) return;
    // A value that is not finite becomes 0 here, so it can never turn into a loud one.
    const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    const QString sink = out->pulseName;
    // The answer may arrive after this object is gone; the QPointer is then null and the callback
    // does nothing.
    QPointer<AudioDevices> self(this);
    m_pulse.setVolume(PulseAudio::Kind::Sink, sink, v, [self, sink](const PulseWrite& w) {
        if (self) self->outputWritten(sink, w);
    });
    // Raising the volume of a muted output also unmutes it, while setting it to 0 leaves the mute
    // alone.
    if (m_muted && v > 0) setMuted(false);
}

void AudioDevices::setMuted(bool muted) {
    m_selfChange = now();
    const Device* out = device(m_outputID);
    if (!out) return;
    const QString sink = out->pulseName;
    QPointer<AudioDevices> self(this);
    m_pulse.setMute(PulseAudio::Kind::Sink, sink, muted, [self, sink](const PulseWrite& w) {
        if (self) self->outputWritten(sink, w);
    });
}

void AudioDevices::toggleMic() {
    // The direction is fixed at the click and passed along, because m_micMuted may change before
    // the answer arrives.
    const bool muting = !m_micMuted;
    const Device* in = device(m_inputID);
    if (!in) return micWritten(QString(), muting, PulseWrite{});
    const QString source = in->pulseName;
    QPointer<AudioDevices> self(this);
    if (muting) {
        m_pulse.setMute(PulseAudio::Kind::Source, source, true, [self, source](const PulseWrite& w) {
            if (self) self->micWritten(source, true, w);
        });
        return;
    }
    // Unmuting clears the mute and brings a level of 0 back to the last level it had.
    m_pulse.setMute(PulseAudio::Kind::Source, source, false, [self, source](const PulseWrite& w) {
        if (!self) return;
        // Ends here on a failure or when the microphone is already audible; only an unmuted source
        // at level 0 needs the second write.
        if (!w.accepted || !w.readBack || w.volume > 0) return self->micWritten(source, false, w);
        // A microphone last seen at 0.6 before it went to 0 returns to 0.6; one never seen above 0
        // gets kMicLevel.
        const double level = self->m_micLevels.value(source, kMicLevel);
        self->m_pulse.setVolume(PulseAudio::Kind::Source, source, level, [self, source](const PulseWrite& v) {
            if (self) self->micWritten(source, false, v);
        });
    });
}

// Success is judged by the state read back, not by acceptance alone: unmuting a source that still
// reads 0 is silent, so it reports a failure. The mute state is updated only if that source is
// still the default input, but the message is shown either way.
void AudioDevices::micWritten(const QString& source, bool muting, const PulseWrite& w) {
    const bool silent = w.muted || w.volume <= 0;
    const Device* in = device(m_inputID);
    if (w.readBack && in && in->pulseName == source) setMicMuted(silent);
    const bool took = w.accepted && w.readBack && silent == muting;
    const QColor orange = NamedColors::color(NamedColor::Orange);
    HUD hud;
    if (!took)
        hud = muting ? HUD::message("mic.fill", "Couldn't mute the microphone", orange)
                     : HUD::message("mic.slash.fill", "Couldn't unmute the microphone", orange);
    else
        hud = muting ? HUD::message("mic.slash.fill", "Microphone Muted", NamedColors::color(NamedColor::Red))
                     : HUD::message("mic.fill", "Microphone On", Qt::white);
    m_notch.flash(hud);
}

// An id that is no longer listed is ignored; the device's output flag decides whether a sink or a
// source is set.
void AudioDevices::setDefault(quint32 id) {
    const Device* d = device(id);
    if (!d) return;
    // What the server made of it arrives with its next snapshot.
    m_pulse.setDefault(d->output ? PulseAudio::Kind::Sink : PulseAudio::Kind::Source, d->pulseName);
}

// Empty for every id: no choice of data source is offered.
QList<std::pair<quint32, QString>> AudioDevices::dataSources(quint32) { return {}; }
