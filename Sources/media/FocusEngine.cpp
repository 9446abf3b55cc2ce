/*
 * Lets the focus sound play through the PulseAudio server while its callers see only the abstract
 * engine and stream. The stream owns the server's playback, so destroying the stream destroys the
 * playback too.
 */
#include "media/FocusEngine.h"

namespace {

class ServerStream : public FocusEngine::Stream {
public:
    explicit ServerStream(std::unique_ptr<PulseAudio::Playback> playback) : m_playback(std::move(playback)) {}
    bool failed() const override { return m_playback->failed(); }

private:
    std::unique_ptr<PulseAudio::Playback> m_playback;
};

class ServerEngine : public FocusEngine {
public:
    explicit ServerEngine(PulseAudio& server) : m_server(server) {}

    double sampleRate() const override {
        const PulseSnapshot s = m_server.snapshot();
        // A connection whose default sink is not in the snapshot also counts as having no output.
        if (!s.connected || !s.sink(s.defaultSink)) return 0;
        return m_server.playbackRate();
    }

    std::unique_ptr<Stream> play(double rate, PulseAudio::Render render) override {
        if (rate <= 0) return nullptr;
        // The 1 asks for a single channel, and the conversion drops any fraction of the rate.
        auto playback = m_server.play(QStringLiteral("Focus Sounds"), 1, std::move(render), quint32(rate));
        if (!playback) return nullptr;
        return std::make_unique<ServerStream>(std::move(playback));
    }

private:
    // Held by reference, so the server must outlive the engine.
    PulseAudio& m_server;
};

} // namespace

std::unique_ptr<FocusEngine> FocusEngine::pulse(PulseAudio& server) { return std::make_unique<ServerEngine>(server); }
