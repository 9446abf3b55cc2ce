#pragma once

#include "media/AudioDevices.h"

#include <QList>
#include <QObject>
#include <memory>

// What the sound views read and drive of the default devices: the shared AudioDevices, or a
// stand-in that a scene or a test installs (the model itself can only follow a sound server).
class AudioControls : public QObject {
    Q_OBJECT
public:
    using Device = AudioDevices::Device;

    // The installed stand-in, else the shared model.
    static AudioControls& shared();
    // Views built afterwards read `controls`; nullptr puts the shared model back.
    static void install(AudioControls* controls);
    // Controls that read and drive a model.
    static std::unique_ptr<AudioControls> over(AudioDevices& audio);

    using QObject::QObject;

    virtual QList<Device> devices() const = 0;
    virtual quint32 outputID() const = 0;
    virtual quint32 inputID() const = 0;
    virtual double volume() const = 0;
    virtual bool muted() const = 0;
    virtual bool micMuted() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual void toggleMic() = 0;
    virtual void setDefault(quint32 id) = 0;
    // Takes the sound server's latest state; a stand-in has nothing to take.
    virtual void reload() {}

    // The default output's name; "Output" when there is none.
    QString name() const;
    // The default output's connection type as four characters ("airp" for AirPlay); empty when
    // unknown, which is all the sound server ever reports for that type.
    QString outputTransport() const;

signals:
    // Anything above changed.
    void changed();
};
