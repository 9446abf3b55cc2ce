/*
 * Turns microphone audio into text on a decoding thread, and decodes a finished recording in one
 * blocking call. Microphone receives the audio and posts it to a Worker, which owns the Decoder
 * and signals the text back; Decoder wraps the module's table. The worker's event queue keeps the
 * order: open, then the feeds, then end. start() comes first, endAudio() asks for the final text,
 * and cancel(), which the destructor also runs, waits for the thread to end.
 */
#include "platform/engines/SpeechRecognizer.h"

#include "platform/audio/MicrophoneInput.h"
#include "platform/base/EngineModule.h"
#include "platform/engines/SpeechRecognizerModule.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace Speech {
namespace {

#ifndef LUMBRA_SPHINX_MODELDIR
#define LUMBRA_SPHINX_MODELDIR "/usr/share/pocketsphinx/model"
#endif

const SpeechTable* engine() {
    return static_cast<const SpeechTable*>(EngineModule::table(QStringLiteral("speech"), SpeechTable::kVersion));
}

// One decoder; every call on the thread that made it.
class Decoder {
public:
    // Without the module or a model that loads, m_ps stays null, and begin, feed, hypothesis and
    // end then do nothing or return an empty text.
    explicit Decoder(const Model& model) : m_engine(engine()) {
        if (!m_engine) return;
        // Named variables keep the bytes alive while open() reads them through the bare pointers.
        const QByteArray hmm = model.acoustic.toLocal8Bit(), lm = model.language.toLocal8Bit(),
                         dict = model.dictionary.toLocal8Bit();
        m_ps = m_engine->open(hmm.constData(), lm.constData(), dict.constData());
    }
    ~Decoder() {
        if (m_ps) m_engine->close(m_ps);
    }
    bool ok() const { return m_ps; }
    void begin() {
        if (m_ps) m_engine->begin(m_ps);
    }
    void feed(const QByteArray& pcm) {
        // The module counts samples of two bytes, not bytes: 3200 bytes are 1600 samples, a tenth
        // of a second at 16 kHz.
        if (m_ps && pcm.size() >= 2)
            m_engine->feed(m_ps, reinterpret_cast<const int16_t*>(pcm.constData()), size_t(pcm.size() / 2));
    }
    QString hypothesis() const { return m_ps ? m_engine->hypothesis(m_ps) : QString(); }
    QString end() { return m_ps ? m_engine->end(m_ps) : QString(); }

private:
    const SpeechTable* m_engine = nullptr;
    SpeechTable::Decoder* m_ps = nullptr;
};

// Lives on the decoding thread.
class Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(Model model) : m_model(std::move(model)) {}
    ~Worker() override = default;

    // The decoder is made here and not in the constructor, which runs before the move to the
    // thread: it has to be made where it is used, and loading the model would hold up the caller.
    void open() {
        m_decoder = std::make_unique<Decoder>(m_model);
        if (!m_decoder->ok()) {
            emit failed();
            return;
        }
        m_decoder->begin();
        m_since.start();
    }
    void feed(const QByteArray& pcm) {
        // Audio can still arrive after a failed open or after end(); it is dropped here.
        if (!m_decoder || !m_decoder->ok()) return;
        m_decoder->feed(pcm);
        // Partial answers cost a search of the lattice: a few a second are enough to show.
        if (m_since.elapsed() < 250) return;
        // Restarted whether or not the text turns out to have changed, so small chunks cannot
        // bring on more than about four searches a second.
        m_since.restart();
        const QString now = m_decoder->hypothesis();
        if (!now.isEmpty() && now != m_last) {
            m_last = now;
            emit partial(now);
        }
    }
    void end() {
        // The final text is taken before the decoder is released. Without a working decoder
        // `finished` is still signalled, with an empty text.
        const QString text = m_decoder && m_decoder->ok() ? m_decoder->end() : QString();
        m_decoder.reset();
        emit finished(text);
    }

signals:
    void partial(const QString& text);
    void finished(const QString& text);
    void failed();

private:
    Model m_model;
    std::unique_ptr<Decoder> m_decoder;
    QElapsedTimer m_since;
    QString m_last;
};

class Microphone : public SpeechRecognizer {
public:
    explicit Microphone(Model model) : m_model(std::move(model)) {}
    ~Microphone() override { cancel(); }

    bool start() override {
        m_source = MicrophoneInput::open();
        // Nothing else has been made by now, so a failed start leaves no thread behind.
        if (!m_source) return false;
        m_io = m_source->audio();
        m_thread = std::make_unique<QThread>();
        m_worker = new Worker(m_model);
        m_worker->moveToThread(m_thread.get());
        // The worker has no parent and belongs to the thread. Qt still carries out deferred
        // deletes as a thread finishes, so the worker and its decoder go on their own thread.
        connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
        connect(m_worker, &Worker::partial, this, &SpeechRecognizer::partial);
        // A result may already be queued for this thread when cancel() runs; the flag is read on
        // delivery and holds it back.
        connect(m_worker, &Worker::finished, this, [this](const QString& text) {
            if (!m_cancelled) emit finished(text);
        });
        connect(m_worker, &Worker::failed, this, [this] {
            if (!m_cancelled) emit failed();
        });
        m_thread->start();
        // Posted before the microphone's bytes are connected, so the decoder is opened ahead of
        // the first feed.
        QMetaObject::invokeMethod(m_worker, &Worker::open, Qt::QueuedConnection);
        // Only hands the bytes on: the decoding happens on the worker.
        connect(m_io, &QIODevice::readyRead, this, [this] {
            const QByteArray bytes = m_io->readAll();
            if (!bytes.isEmpty()) QMetaObject::invokeMethod(m_worker, [w = m_worker, bytes] { w->feed(bytes); });
        });
        return true;
    }

    void endAudio() override {
        // A second call finds no source and does nothing, so the end is posted once.
        if (!m_source) return;
        // Bytes still waiting are taken before the source goes, so that the last words reach the
        // decoder ahead of end().
        const QByteArray rest = m_io ? m_io->readAll() : QByteArray();
        m_source->stop();
        m_source.reset();
        m_io = nullptr;
        QMetaObject::invokeMethod(m_worker, [w = m_worker, rest] {
            w->feed(rest);
            w->end();
        });
    }

    void cancel() override {
        m_cancelled = true;
        if (m_source) m_source->stop();
        m_source.reset();
        m_io = nullptr;
        if (m_thread) {
            // quit() only ends the event loop; wait() lasts until the decoding call in progress
            // returns. A QThread must not be destroyed while it runs.
            m_thread->quit();
            m_thread->wait();
            m_thread.reset();
        }
    }

private:
    Model m_model;
    std::unique_ptr<MicrophoneInput> m_source;
    QIODevice* m_io = nullptr;
    std::unique_ptr<QThread> m_thread;
    // Not owned here: the thread's finished signal has it deleted.
    Worker* m_worker = nullptr;
    bool m_cancelled = false;
};

} // namespace

std::optional<Model> englishModel(const QString& modelFolder) {
    const QString root =
        (modelFolder.isEmpty() ? QStringLiteral(LUMBRA_SPHINX_MODELDIR) : modelFolder) + QStringLiteral("/en-us");
    Model m{root + QStringLiteral("/en-us"), root + QStringLiteral("/en-us.lm.bin"),
            root + QStringLiteral("/cmudict-en-us.dict")};
    // The acoustic model is a folder, so its mdef file is looked for in its place.
    if (!QFileInfo(m.acoustic + QStringLiteral("/mdef")).isFile() || !QFileInfo(m.language).isFile() ||
        !QFileInfo(m.dictionary).isFile())
        return std::nullopt;
    return m;
}

bool available() { return engine() != nullptr; }

bool hasInput() { return MicrophoneInput::exists(); }

bool englishMessages(const QByteArray& lcAll, const QByteArray& lcMessages, const QByteArray& lang) {
    // The first variable that is not empty decides alone: LC_MESSAGES "de_DE.UTF-8" with LANG
    // "en_US.UTF-8" is not English.
    const QByteArray value = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    if (value.isEmpty() || value == "C" || value.startsWith("C.") || value == "POSIX") return true;
    return value.startsWith("en_") || value == "en" || value.startsWith("en.") || value.startsWith("en@");
}

bool englishMessages() { return englishMessages(qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")); }

std::unique_ptr<SpeechRecognizer> microphone(const Model& model) { return std::make_unique<Microphone>(model); }

QString decode(const Model& model, const QByteArray& pcm) {
    // Made, used and released within this call, on the caller's thread; the whole audio is one
    // utterance.
    Decoder decoder(model);
    if (!decoder.ok()) return {};
    decoder.begin();
    decoder.feed(pcm);
    return decoder.end();
}

} // namespace Speech

#include "SpeechRecognizer.moc"
