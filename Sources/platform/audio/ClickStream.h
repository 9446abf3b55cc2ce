#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// One short sound at a time, as fast as the sound server allows: a playback stream of 32-bit float
// mono samples on the default output, kept open with about 10 ms buffered. Each play() drops what
// is still queued and writes the new sound at the point the server reads next, so a new click cuts
// off the one before. It has its own server connection, started by open() and kept until the
// object goes; a sound asked for before the stream is ready plays once it is.
class ClickStream {
public:
    explicit ClickStream(int rate = 44100);
    ~ClickStream();
    ClickStream(const ClickStream&) = delete;
    ClickStream& operator=(const ClickStream&) = delete;

    // Connects in the background to $PULSE_SERVER or the user's server. False when no main loop
    // could be made; a server that is not there leaves the stream not ready.
    bool open();
    bool ready() const { return m_ready.load(std::memory_order_acquire); }
    // The server went away or refused the stream; a new ClickStream is needed.
    bool failed() const { return m_failed.load(std::memory_order_acquire); }
    // Main thread. The samples are scaled by `volume` (0 silent, 1 as given).
    void play(const QList<float>& samples, double volume);
    // The server's index of the stream (its sink input); valid once ready.
    quint32 index() const { return m_index.load(std::memory_order_acquire); }

private:
    friend struct ClickStreamCallbacks;
    void connectStream();                // server thread, loop locked
    void fail();                         // server thread, loop locked
    void write(const QByteArray& bytes); // server thread, loop locked

    int m_rate;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_failed{false};
    std::atomic<quint32> m_index{0};
    QByteArray m_pending; // loop locked
};
