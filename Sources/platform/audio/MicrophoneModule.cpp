// The microphone module: the default audio input over Qt Multimedia behind MicrophoneTable. Built as
// a shared library of its own.
#include "platform/audio/MicrophoneModule.h"
#include "platform/base/EngineModule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

namespace {

class QtMicrophone : public MicrophoneInput {
public:
    explicit QtMicrophone(std::unique_ptr<QAudioSource> source, QIODevice* io)
        : m_source(std::move(source)), m_io(io) {}
    ~QtMicrophone() override { stop(); }

    QIODevice* audio() override { return m_io; }
    // May be called more than once: the first call drops the source, later ones find it null. The
    // device belongs to the source, so m_io is cleared with it.
    void stop() override {
        if (m_source) m_source->stop();
        m_source.reset();
        m_io = nullptr;
    }

private:
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_io;
};

std::unique_ptr<MicrophoneInput> open() {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return nullptr;
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return nullptr;
    auto source = std::make_unique<QAudioSource>(device, format);
    QIODevice* io = source->start();
    // A device can be handed out while the source reports an error, so both are checked; returning
    // destroys the source and ends the attempt.
    if (!io || source->error() != QAudio::NoError) return nullptr;
    return std::make_unique<QtMicrophone>(std::move(source), io);
}

bool exists() { return !QMediaDevices::audioInputs().isEmpty(); }

const MicrophoneTable kTable{&open, &exists};

} // namespace

// A caller built for another version of the table gets null, so it does not call through function
// pointers laid out differently.
LUMBRA_MODULE_TABLE(int version) { return version == MicrophoneTable::kVersion ? &kTable : nullptr; }
