#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class Defaults;
class NotchModel;
class PulseAudio;
struct PulseSnapshot;
struct PulseWrite;

// The sound server's devices and its default output and input: the device list, the output's
// volume and mute, and whether the microphone is muted. Follows the server's changes and shows
// the volume popup on the island when the output changes from outside the program. Writes
// publish what the server reports back afterwards, never the value merely asked for.
class AudioDevices : public QObject {
    Q_OBJECT
public:
    struct Device {
        quint32 id = 0; // sinks and sources never share an id; 0 is none
        QString name;   // the name people read
        bool output = false;
        bool input = false;
        QString pulseName;     // the server's name of the device
        quint32 transport = 0; // outputs: the connection's four-character code, 0 when unknown
        bool operator==(const Device&) const = default;
    };

    static AudioDevices& shared();
    AudioDevices(PulseAudio& pulse, NotchModel& notch, Defaults& defaults, QObject* parent = nullptr);

    // Connects to the server and follows it from then on. Once.
    void start();
    // Takes the server's latest state.
    void reload();

    const QList<Device>& devices() const { return m_devices; }
    quint32 outputID() const { return m_outputID; }
    quint32 inputID() const { return m_inputID; }
    double volume() const { return m_volume; }
    bool muted() const { return m_muted; }
    // The default input is muted or at level 0.
    bool micMuted() const { return m_micMuted; }
    // The default output's name; "Output" when there is none.
    QString name() const;

    // 0...1 (sliders). Raising the volume of a muted output unmutes it.
    void setVolume(double volume);
    void setMuted(bool muted);
    // Mutes or unmutes the default input and says so on the island, or that it could not.
    void toggleMic();
    // Makes a listed device the default output or input.
    void setDefault(quint32 id);
    // The output data sources of a device (AirPlay speakers); the sound server has none.
    static QList<std::pair<quint32, QString>> dataSources(quint32 device);

    // The volume popup's symbol and tint for a level.
    static QString volumeSymbol(double level, bool muted);
    static QColor levelTint(double level, bool colorCoded);
    // The level an unmuted microphone at 0 gets when no earlier level is known.
    static constexpr double kMicLevel = 0.75;

    // Quiet popups (a Focus mode with "hud.quietDuringFocus"): holds the volume popup back.
    std::function<bool()> quiet;

signals:
    void devicesChanged();
    void outputIDChanged(quint32 id);
    void inputIDChanged(quint32 id);
    void volumeChanged(double volume);
    void mutedChanged(bool muted);
    void micMutedChanged(bool muted);
    // Any published property changed.
    void changed();

private:
    const Device* device(quint32 id) const;
    void apply(const PulseSnapshot& s);
    void announceVolume();
    void outputWritten(const QString& sink, const PulseWrite& w);
    void micWritten(const QString& source, bool muting, const PulseWrite& w);
    void publish(double volume, bool muted);
    void setMicMuted(bool v);

    PulseAudio& m_pulse;
    NotchModel& m_notch;
    Defaults& m_defaults;
    bool m_started = false;
    bool m_loaded = false; // a connected snapshot has been taken
    QList<Device> m_devices;
    quint32 m_outputID = 0;
    quint32 m_inputID = 0;
    double m_volume = 0;
    bool m_muted = false;
    bool m_micMuted = false;
    QDateTime m_selfChange;             // invalid: the distant past
    QHash<QString, double> m_micLevels; // last level above 0 of each input, by server name
};
