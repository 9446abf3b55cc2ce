/*
 * Plays short sounds through a PulseAudio stream driven by a threaded main loop. Opening starts
 * the loop; when the context becomes ready its callback creates the stream, and when that becomes
 * ready its callback publishes the index and writes any waiting sound. The stream, context and
 * pending bytes are shared with the loop's thread, so playing takes the loop lock, while the state
 * flags are atomics that can be read without it.
 */
#include "platform/audio/ClickStream.h"

#include <pulse/pulseaudio.h>

#include <cstring>

struct ClickStreamCallbacks {
    static void contextState(pa_context* c, void* data) {
        auto* self = static_cast<ClickStream*>(data);
        const pa_context_state_t state = pa_context_get_state(c);
        if (state == PA_CONTEXT_READY) self->connectStream();
        if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) self->fail();
    }
    static void streamState(pa_stream* s, void* data) {
        auto* self = static_cast<ClickStream*>(data);
        const pa_stream_state_t state = pa_stream_get_state(s);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) self->fail();
        if (state != PA_STREAM_READY) return;
        // Stored before the ready flag: a thread that sees ready as true through its acquire load
        // then also sees this index.
        self->m_index.store(pa_stream_get_index(s), std::memory_order_release);
        self->m_ready.store(true, std::memory_order_release);
        if (!self->m_pending.isEmpty()) {
            self->write(self->m_pending);
            self->m_pending.clear();
        }
    }
};

ClickStream::ClickStream(int rate) : m_rate(rate) {}

void ClickStream::fail() {
    m_ready.store(false, std::memory_order_release);
    m_failed.store(true, std::memory_order_release);
    m_pending.clear();
}

ClickStream::~ClickStream() {
    if (!m_loop) return;
    // Joins the loop's thread, so the rest needs no lock. It must be called without the lock held.
    // The callbacks are cleared before each disconnect, so none reaches this object during
    // teardown.
    pa_threaded_mainloop_stop(m_loop);
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_threaded_mainloop_free(m_loop);
}

bool ClickStream::open() {
    if (m_loop) return true;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) {
        m_failed = true;
        return false;
    }
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "event");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Lumbra typing sounds", props);
    pa_proplist_free(props);
    if (!m_context) {
        m_failed = true;
        return false;
    }
    pa_context_set_state_callback(m_context, &ClickStreamCallbacks::contextState, this);
    // The loop starts only after the connect call, so nothing runs concurrently with this setup.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_loop) < 0) {
        m_failed = true;
        return false;
    }
    return true;
}

void ClickStream::connectStream() {
    if (m_stream) return;
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, quint32(m_rate), 1};
    m_stream = pa_stream_new(m_context, "Typing sounds", &spec, nullptr);
    if (!m_stream) {
        fail();
        return;
    }
    pa_stream_set_state_callback(m_stream, &ClickStreamCallbacks::streamState, this);
    pa_buffer_attr attr;
    attr.maxlength = quint32(-1);
    // Ten milliseconds in bytes: at 44100 Hz, 441 mono frames of 4 bytes, 1764 in all.
    attr.tlength = quint32(pa_usec_to_bytes(10 * PA_USEC_PER_MSEC, &spec));
    // Playback starts with the first byte of each click, never waiting to fill a buffer.
    attr.prebuf = 0;
    attr.minreq = quint32(-1);
    attr.fragsize = quint32(-1);
    pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr);
}

void ClickStream::write(const QByteArray& bytes) {
    pa_stream_flush(m_stream, nullptr, nullptr);
    // At the read position, not after what an idle stream has already been played past.
    pa_stream_write(m_stream, bytes.constData(), size_t(bytes.size()), nullptr, 0, PA_SEEK_RELATIVE_ON_READ);
}

void ClickStream::play(const QList<float>& samples, double volume) {
    if (!m_loop || samples.isEmpty()) return;
    QByteArray bytes(qsizetype(samples.size() * sizeof(float)), Qt::Uninitialized);
    auto* out = reinterpret_cast<float*>(bytes.data());
    const float gain = float(qBound(0.0, volume, 1.0));
    for (qsizetype i = 0; i < samples.size(); ++i) out[i] = samples[i] * gain;
    // Scaling is done before locking, which keeps the server thread's wait short. The lock also
    // keeps the stream state from changing between the check and the write; before readiness, a
    // later sound replaces the pending one.
    pa_threaded_mainloop_lock(m_loop);
    if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY)
        write(bytes);
    else
        m_pending = bytes;
    pa_threaded_mainloop_unlock(m_loop);
}
