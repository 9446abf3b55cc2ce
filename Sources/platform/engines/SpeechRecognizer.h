#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Offline speech to text: pocketsphinx's English model (the decoder in a module loaded on first
// use) over the default microphone, read as 16 kHz mono 16-bit audio. Decoding runs on a thread of its own, never where
// the audio arrives.
class SpeechRecognizer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SpeechRecognizer() override = default;

    // Starts capturing; false when the microphone does not start.
    virtual bool start() = 0;
    // Ends the capture; `finished` follows with the whole text.
    virtual void endAudio() = 0;
    // Stops everything; nothing is signalled afterwards.
    virtual void cancel() = 0;

signals:
    // The text so far, at most a few times a second, only when it changed.
    void partial(const QString& text);
    // The final text (possibly empty), once.
    void finished(const QString& text);
    // The recogniser cannot go on (the model did not load, the device went away).
    void failed();
};

namespace Speech {

// The model's files.
struct Model {
    QString acoustic; // folder
    QString language; // binary language model
    QString dictionary;
};
// The English model under pocketsphinx's model folder, when all its files are there.
std::optional<Model> englishModel(const QString& modelFolder = QString());
// The speech module (the decoder itself) is installed and loads.
bool available();
// A microphone (any audio input) exists.
bool hasInput();
// Whether the messages language of the environment (LC_ALL, else LC_MESSAGES, else LANG; unset,
// "C" and "POSIX" count as English) is English.
bool englishMessages(const QByteArray& lcAll, const QByteArray& lcMessages, const QByteArray& lang);
bool englishMessages();

// Over the default microphone.
std::unique_ptr<SpeechRecognizer> microphone(const Model& model);

// Blocking: the text of 16 kHz mono signed 16-bit little-endian audio. Off the main thread.
QString decode(const Model& model, const QByteArray& pcm);

} // namespace Speech
