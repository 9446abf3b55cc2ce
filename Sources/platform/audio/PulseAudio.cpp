/*
 * Keeps one connection to the sound server through libpulse, on a threaded main loop of its own.
 * Events from the server start a refresh, whose five queries fill a snapshot that is published
 * under a mutex and announced by a queued changed(). Requests go the other way as Write objects:
 * submit takes the loop lock, run sends the request, and finish queues the answer and deletes the
 * object. When the connection is lost, waiting writes are answered and a timer tries again.
 * Recording and playback streams share the connection and run their callbacks on the loop's
 * thread.
 */
#include "platform/audio/PulseAudio.h"

#include "platform/audio/PulseSocketWatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>
#include <QScopeGuard>
#include <pulse/ext-stream-restore.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kReconnectSeconds = 3;
// Where the socket folder is watched, a server that starts is seen at once; the rare one that
// appears elsewhere (a system-wide server, an address published on the display) is still joined.
constexpr int kWatchedReconnectSeconds = 60;
// Right after a loss or a new socket, a few looks at the usual pace: a server may bind its socket
// a moment before it listens.
constexpr int kQuickTries = 3;
// Rate for a stream whose device is not in the snapshot or reports a rate of 0.
constexpr quint32 kFallbackRate = 48000;

// Averages the channels, with 1.0 at PA_VOLUME_NORM (65536): an average of 32768 gives 0.5, and a
// boosted device gives more than 1. An invalid volume, such as one with no channels, reads as 0.
double mainVolume(const pa_cvolume& v) {
    if (!pa_cvolume_valid(&v)) return 0;
    return double(pa_cvolume_avg(&v)) / double(PA_VOLUME_NORM);
}

QString prop(const pa_proplist* list, const char* key) {
    const char* v = list ? pa_proplist_gets(list, key) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

PulseStream streamOf(quint32 index, quint32 device, bool corked, const pa_proplist* list) {
    PulseStream s;
    s.index = index;
    s.device = device;
    s.corked = corked;
    s.pid = prop(list, PA_PROP_APPLICATION_PROCESS_ID).toLongLong();
    s.binary = prop(list, PA_PROP_APPLICATION_PROCESS_BINARY);
    s.appID = prop(list, PA_PROP_APPLICATION_ID);
    s.appName = prop(list, PA_PROP_APPLICATION_NAME);
    s.flatpakID = prop(list, "pipewire.access.portal.app_id");
    s.iconName = prop(list, PA_PROP_APPLICATION_ICON_NAME);
    // The stream memory names a stream by the first of these it has.
    const std::pair<const char*, const char*> names[] = {
        {"module-stream-restore.id", ""},
        {PA_PROP_MEDIA_ROLE, "sink-input-by-media-role:"},
        {PA_PROP_APPLICATION_ID, "sink-input-by-application-id:"},
        {PA_PROP_APPLICATION_NAME, "sink-input-by-application-name:"},
        {PA_PROP_MEDIA_NAME, "sink-input-by-media-name:"},
    };
    // All names that apply are kept, in this order. The first property already holds a whole entry
    // name and gets no prefix; an application name of "player" becomes
    // "sink-input-by-application-name:player".
    for (const auto& [key, prefix] : names) {
        const QString value = prop(list, key);
        if (!value.isEmpty()) s.rememberedAs.append(QString::fromLatin1(prefix) + value);
    }
    return s;
}

// Scales the channels so their average becomes `volume` (0...1 of PA_VOLUME_NORM), keeping their
// ratios; channels that are all silent start again level.
pa_cvolume withMainVolume(pa_cvolume cv, double volume) {
    // With channels 20000 and 40000 the average is 30000; a volume of 0.5 makes the target 32768,
    // and the channels become 21845 and 43691. The scaling divides by the average, so an average
    // of zero needs its own path.
    const double target = std::clamp(volume, 0.0, 1.0) * double(PA_VOLUME_NORM);
    const pa_volume_t avg = pa_cvolume_avg(&cv);
    if (avg == PA_VOLUME_MUTED) {
        pa_cvolume_set(&cv, cv.channels, pa_volume_t(std::lround(target)));
        return cv;
    }
    for (unsigned i = 0; i < cv.channels; ++i) {
        const double v = std::round(double(cv.values[i]) * target / double(avg));
        cv.values[i] = pa_volume_t(std::clamp(v, 0.0, double(PA_VOLUME_MAX)));
    }
    return cv;
}

// Allows a difference of 2 steps per channel, so values that were rounded on the way still match:
// 65534 matches 65536, 65533 does not. A different number of channels never matches.
bool nearVolumes(const pa_cvolume& v, const QList<quint32>& channels) {
    if (int(v.channels) != channels.size()) return false;
    for (int c = 0; c < channels.size(); ++c)
        if (std::abs(qint64(v.values[c]) - qint64(channels[c])) > 2) return false;
    return true;
}

// One reset of the stream memory: the entries read, then those to write back.
struct MemoryReset {
    PulseAudio* server = nullptr;
    std::function<void(bool)> done;
    QList<QByteArray> names;
    // The channel volumes an entry must hold to be changed; an entry with others is left as it is.
    QList<quint32> from;
    QList<quint32> to;
    // Owns copies of the texts, because the info that libpulse passes to memoryRead is valid only
    // during that call.
    struct Entry {
        QByteArray name;
        QByteArray device;
        pa_channel_map map;
        pa_cvolume volume;
        int mute;
    };
    QList<Entry> entries;
};

// Answers on the main thread, then goes.
void finishReset(MemoryReset* r, bool reset) {
    if (r->done && r->server)
        QMetaObject::invokeMethod(
            r->server, [done = std::move(r->done), reset] { done(reset); }, Qt::QueuedConnection);
    delete r;
}

void memoryWritten(pa_context*, int success, void* ud) { finishReset(static_cast<MemoryReset*>(ud), success != 0); }

// Called once per entry with eol at 0, then once with eol above 0; a negative eol is an error. The
// closing call either hands r on to the write or frees it through finishReset.
void memoryRead(pa_context* c, const pa_ext_stream_restore_info* i, int eol, void* ud) {
    auto* r = static_cast<MemoryReset*>(ud);
    if (eol < 0) return finishReset(r, false); // no stream memory on this server
    if (eol == 0) {
        if (i && i->name && r->names.contains(QByteArray(i->name)) && nearVolumes(i->volume, r->from)) {
            MemoryReset::Entry e{i->name, i->device ? QByteArray(i->device) : QByteArray(), i->channel_map, i->volume,
                                 i->mute};
            // nearVolumes has matched the entry's channel count with `from`, and `to` has the same
            // size, so the index stays inside the entry's channels.
            for (int ch = 0; ch < r->to.size(); ++ch) e.volume.values[ch] = r->to[ch];
            r->entries.append(e);
        }
        return;
    }
    // No name matched, or the volumes were different: nothing is written and the answer is false.
    if (r->entries.isEmpty()) return finishReset(r, false);
    // These infos point into the texts held by r->entries, so the entries must stay unchanged
    // until the write call has returned.
    std::vector<pa_ext_stream_restore_info> out;
    for (const MemoryReset::Entry& e : std::as_const(r->entries))
        out.push_back(
            {e.name.constData(), e.map, e.volume, e.device.isEmpty() ? nullptr : e.device.constData(), e.mute});
    // These entries replaced, the others kept; not applied to running streams, whose volumes are
    // the caller's business.
    pa_operation* o =
        pa_ext_stream_restore_write(c, PA_UPDATE_REPLACE, out.data(), unsigned(out.size()), 0, &memoryWritten, r);
    // Dropping the reference does not cancel the operation: memoryWritten still comes and frees r.
    // Without an operation no callback would come, so r is finished here.
    if (o)
        pa_operation_unref(o);
    else
        finishReset(r, false);
}

} // namespace

// The pointer leads into this snapshot's own list, so it is good only while the snapshot lives
// unchanged. Null when no sink has the name.
const PulseDevice* PulseSnapshot::sink(const QString& name) const {
    for (const PulseDevice& d : sinks)
        if (d.name == name) return &d;
    return nullptr;
}

const PulseDevice* PulseSnapshot::source(const QString& name) const {
    for (const PulseDevice& d : sources)
        if (d.name == name) return &d;
    return nullptr;
}

const PulseDevice* PulseSnapshot::sourceByIndex(quint32 index) const {
    for (const PulseDevice& d : sources)
        if (d.index == index) return &d;
    return nullptr;
}

// A snapshot being put together from several replies. It is held in m_refresh until refreshed
// publishes it or dropContext deletes it.
struct PulseAudio::Refresh {
    PulseAudio* self;
    PulseSnapshot s;
    int pending = 0;
};

// One request to the server, from submit until finish deletes it. Its address is the user data of
// the libpulse callbacks, so it must stay alive while a request is on its way.
struct PulseAudio::Write {
    enum class Op { Volume, Mute, Default, StreamVolume, Move, Load, Unload };
    Write(PulseAudio* s, Op o, Kind k, QByteArray n, Done d)
        : self(s), op(o), kind(k), name(std::move(n)), done(std::move(d)) {}
    PulseAudio* self;
    Op op;
    Kind kind;
    QByteArray name;
    double volume = 0;
    bool mute = false;
    Done done;
    PulseWrite result;
    bool found = false;
    pa_cvolume current{}; // stream volume writes: the channels to set
    quint32 index = 0;    // stream volume writes and moves: the sink input; unloads: the module
    QByteArray arguments; // module loads
};

// The C callbacks of the server thread, with the main loop locked.
struct PulseCallbacks {
    static void contextState(pa_context* c, void* ud) {
        auto* self = static_cast<PulseAudio*>(ud);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY: {
            const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                                     PA_SUBSCRIPTION_MASK_SINK_INPUT |
                                                     PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT | PA_SUBSCRIPTION_MASK_SERVER);
            // Subscribed before the first query, so a change made while the lists are being read
            // raises an event and leads to another refresh.
            if (pa_operation* o = pa_context_subscribe(c, mask, nullptr, nullptr)) pa_operation_unref(o);
            self->m_quickTries = kQuickTries; // spent only once it goes away
            self->refresh();
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // The context cancels its requests without answering them: answer the writes here.
            self->dropContext();
            self->scheduleReconnect();
            break;
        default: break;
        }
    }

    static void socketEvents(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* ud) {
        auto* self = static_cast<PulseAudio*>(ud);
        if (!self->m_socketWatch->takeEvents()) return;
        self->m_quickTries = kQuickTries; // also for an attempt already on its way
        if (!self->m_reconnect) return;
        struct timeval tv;
        pa_gettimeofday(&tv);
        // The pending timer is moved to the present moment, which leaves reconnect as the one
        // place that replaces an old context.
        pa_threaded_mainloop_get_api(self->m_loop)->time_restart(self->m_reconnect, &tv);
    }

    static void subscribed(pa_context*, pa_subscription_event_type_t, uint32_t, void* ud) {
        // The kind and index of the event are not used: whatever changed, the whole snapshot is
        // read again. refresh merges bursts of events.
        static_cast<PulseAudio*>(ud)->refresh();
    }

    static void reconnect(pa_mainloop_api* api, pa_time_event* e, const struct timeval*, void* ud) {
        auto* self = static_cast<PulseAudio*>(ud);
        // The timer is spent once it fires. m_reconnect must be null before connectContext, as
        // scheduleReconnect does nothing while it is set.
        api->time_free(e);
        self->m_reconnect = nullptr;
        if (self->m_context) {
            pa_context_unref(self->m_context);
            self->m_context = nullptr;
        }
        self->connectContext();
    }

    // --- snapshot ---

    static void part(PulseAudio::Refresh* r) {
        // Each query is counted off here once, also when it fails, and the last one publishes. The
        // callbacks run on one thread with the loop locked, so a plain int is enough.
        if (--r->pending == 0) r->self->refreshed(r);
    }

    static void server(pa_context*, const pa_server_info* i, void* ud) {
        auto* r = static_cast<PulseAudio::Refresh*>(ud);
        // A failed query gives null. It still counts as answered, or the refresh would not end and
        // later ones would wait behind it.
        if (i) {
            r->s.defaultSink = QString::fromUtf8(i->default_sink_name ? i->default_sink_name : "");
            r->s.defaultSource = QString::fromUtf8(i->default_source_name ? i->default_source_name : "");
            r->s.cookie = i->cookie;
        }
        part(r);
    }

    // Sinks and sources describe themselves with the same fields.
    template <class Info> static PulseDevice device(const Info* i, quint32 id) {
        PulseDevice d;
        d.index = i->index;
        d.id = id;
        d.name = QString::fromUtf8(i->name);
        d.description = i->description ? QString::fromUtf8(i->description) : d.name;
        d.volume = mainVolume(i->volume);
        d.muted = i->mute;
        d.rate = i->sample_spec.rate;
        return d;
    }

    static void sink(pa_context*, const pa_sink_info* i, int eol, void* ud) {
        auto* r = static_cast<PulseAudio::Refresh*>(ud);
        // eol is above 0 at the end of the list and below 0 on an error, and no info comes with
        // either. After an error the sinks received so far are kept.
        if (eol) return part(r);
        PulseDevice d = device(i, PulseAudio::sinkID(i->index));
        d.monitor = QString::fromUtf8(i->monitor_source_name ? i->monitor_source_name : "");
        QHash<QString, QString> props;
        for (const char* key : {PA_PROP_DEVICE_BUS, PA_PROP_DEVICE_API, PA_PROP_DEVICE_CLASS,
                                PA_PROP_DEVICE_PROFILE_NAME, PA_PROP_DEVICE_FORM_FACTOR, PA_PROP_DEVICE_DESCRIPTION})
            props.insert(QString::fromLatin1(key), prop(i->proplist, key));
        const QString port =
            i->active_port && i->active_port->name ? QString::fromUtf8(i->active_port->name) : QString();
        d.transport = PulseAudio::sinkTransport(d.name, port, props);
        d.module = i->owner_module;
        d.master = prop(i->proplist, PA_PROP_DEVICE_MASTER_DEVICE);
        d.flatVolume = (i->flags & PA_SINK_FLAT_VOLUME) != 0;
        r->s.sinks.append(d);
    }

    static void source(pa_context*, const pa_source_info* i, int eol, void* ud) {
        auto* r = static_cast<PulseAudio::Refresh*>(ud);
        if (eol) return part(r);
        PulseDevice d = device(i, PulseAudio::sourceID(i->index));
        // The monitor of a sink carries that sink's index here; a real input carries
        // PA_INVALID_INDEX.
        d.isMonitor = i->monitor_of_sink != PA_INVALID_INDEX;
        r->s.sources.append(d);
    }

    static void sinkInput(pa_context*, const pa_sink_input_info* i, int eol, void* ud) {
        auto* r = static_cast<PulseAudio::Refresh*>(ud);
        if (eol) return part(r);
        PulseStream s = streamOf(i->index, i->sink, i->corked, i->proplist);
        s.module = i->owner_module;
        // A stream without a volume of its own (passthrough) or with a fixed one keeps its channels empty.
        if (i->has_volume && i->volume_writable && pa_cvolume_valid(&i->volume)) {
            // The raw steps are kept beside the averaged volume, so setStreamVolume can put back
            // exactly what was read.
            for (unsigned c = 0; c < i->volume.channels; ++c) s.channels.append(i->volume.values[c]);
            s.volume = mainVolume(i->volume);
        }
        r->s.playback.append(s);
    }

    static void sourceOutput(pa_context*, const pa_source_output_info* i, int eol, void* ud) {
        auto* r = static_cast<PulseAudio::Refresh*>(ud);
        if (eol) return part(r);
        r->s.recording.append(streamOf(i->index, i->source, i->corked, i->proplist));
    }

    // --- writes ---

    static void fail(PulseAudio::Write* w, const char* why) {
        // finish deletes w, so callers must return at once and not touch it again.
        w->result.error = QString::fromUtf8(why);
        w->self->finish(w);
    }

    // Asks for the value now in force, after a refused write too, so the answer can show the real
    // state and not the one asked for.
    static void readBack(PulseAudio::Write* w) {
        pa_context* c = w->self->m_context;
        pa_operation* o = nullptr;
        if (w->op == PulseAudio::Write::Op::Default)
            o = pa_context_get_server_info(c, &PulseCallbacks::defaultRead, w);
        else if (w->kind == PulseAudio::Kind::Sink)
            o = pa_context_get_sink_info_by_name(c, w->name.constData(), &PulseCallbacks::deviceRead<pa_sink_info>, w);
        else
            o = pa_context_get_source_info_by_name(c, w->name.constData(), &PulseCallbacks::deviceRead<pa_source_info>,
                                                   w);
        if (!o) return w->self->finish(w);
        pa_operation_unref(o);
    }

    static void written(pa_context* c, int success, void* ud) {
        auto* w = static_cast<PulseAudio::Write*>(ud);
        w->result.accepted = success != 0;
        // Taken before readBack sends another request, because the context keeps just its latest
        // error.
        if (!success) w->result.error = QString::fromUtf8(pa_strerror(pa_context_errno(c)));
        readBack(w);
    }

    // Stream writes, moves and unloads are not read back: the next snapshot shows them.
    static void streamWritten(pa_context* c, int success, void* ud) {
        auto* w = static_cast<PulseAudio::Write*>(ud);
        w->result.accepted = success != 0;
        if (!success) w->result.error = QString::fromUtf8(pa_strerror(pa_context_errno(c)));
        w->self->finish(w);
    }

    static void moduleLoaded(pa_context* c, uint32_t index, void* ud) {
        auto* w = static_cast<PulseAudio::Write*>(ud);
        // Loading answers with the new module's number in place of a success flag; unloadModule
        // needs that number later.
        w->result.accepted = index != PA_INVALID_INDEX;
        if (w->result.accepted)
            w->result.module = index;
        else
            w->result.error = QString::fromUtf8(pa_strerror(pa_context_errno(c)));
        w->self->finish(w);
    }

    template <class Info> static void deviceRead(pa_context*, const Info* i, int eol, void* ud) {
        auto* w = static_cast<PulseAudio::Write*>(ud);
        // The device comes first, then a closing call with eol set. finish deletes w, so it has to
        // wait for the closing call. A device that has gone brings the closing call alone.
        if (eol) return w->self->finish(w);
        w->result.readBack = true;
        w->result.volume = mainVolume(i->volume);
        w->result.muted = i->mute;
    }

    static void defaultRead(pa_context*, const pa_server_info* i, void* ud) {
        auto* w = static_cast<PulseAudio::Write*>(ud);
        if (i) {
            const char* name = w->kind == PulseAudio::Kind::Sink ? i->default_sink_name : i->default_source_name;
            w->result.readBack = true;
            w->result.defaultName = QString::fromUtf8(name ? name : "");
        }
        w->self->finish(w);
    }

    // The volume write starts from the device's channels, so their balance survives.
    template <class Info> static void channelsRead(pa_context* c, const Info* i, int eol, void* ud) {
        auto* w = static_cast<PulseAudio::Write*>(ud);
        if (!eol) {
            w->found = true;
            w->current = i->volume;
            return;
        }
        // The new volume is sent from the closing call, when the query no longer needs w. A device
        // that has vanished gives no info, so `found` stays false.
        if (!w->found || !pa_cvolume_valid(&w->current)) return fail(w, "no such device");
        const pa_cvolume cv = withMainVolume(w->current, w->volume);
        pa_operation* o = w->kind == PulseAudio::Kind::Sink
                              ? pa_context_set_sink_volume_by_name(c, w->name.constData(), &cv, &written, w)
                              : pa_context_set_source_volume_by_name(c, w->name.constData(), &cv, &written, w);
        if (!o) return fail(w, pa_strerror(pa_context_errno(c)));
        pa_operation_unref(o);
    }

    // --- recording ---

    static void streamRead(pa_stream* s, size_t, void* ud) {
        auto* r = static_cast<PulseAudio::Recording*>(ud);
        // Empties the buffer in one go. On failure the size is (size_t)-1, which passes this test;
        // the peek then fails and ends the loop.
        while (pa_stream_readable_size(s) > 0) {
            const void* data = nullptr;
            size_t bytes = 0;
            if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) return;
            // No data with a size is a hole in the stream: skipped.
            if (data && r->m_samples) {
                // m_samples gets whole frames on the loop's thread with the loop locked, so it
                // must be quick and must not call methods that take that lock.
                const size_t frames = bytes / (sizeof(float) * size_t(r->m_channels));
                if (frames > 0) r->m_samples(static_cast<const float*>(data), frames, r->m_channels);
            }
            // Holes are dropped too; otherwise the next peek would return the same fragment.
            pa_stream_drop(s);
        }
    }

    static void streamState(pa_stream* s, void* ud) {
        auto* r = static_cast<PulseAudio::Recording*>(ud);
        const pa_stream_state_t st = pa_stream_get_state(s);
        if (st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED) r->m_failed.store(true, std::memory_order_relaxed);
    }

    static void detach(pa_stream* s) {
        // Needs the loop lock. The callbacks go first, as disconnecting can change the state and
        // their user data is an object about to disappear.
        pa_stream_set_read_callback(s, nullptr, nullptr);
        pa_stream_set_write_callback(s, nullptr, nullptr);
        pa_stream_set_state_callback(s, nullptr, nullptr);
        if (pa_stream_get_state(s) == PA_STREAM_READY || pa_stream_get_state(s) == PA_STREAM_CREATING)
            pa_stream_disconnect(s);
        pa_stream_unref(s);
    }

    // --- playback ---

    // Fills what the server asks for straight in its own buffers, so nothing is allocated here.
    static void streamWrite(pa_stream* s, size_t requested, void* ud) {
        auto* p = static_cast<PulseAudio::Playback*>(ud);
        const size_t frameBytes = sizeof(float) * size_t(p->m_channels);
        size_t left = requested;
        // A frame is one float per channel, 8 bytes for stereo. A request of 4100 bytes is served
        // with 512 frames (4096 bytes), and the 4 bytes left end the loop.
        while (left >= frameBytes) {
            void* data = nullptr;
            // Goes in as the size wanted and comes back as the size of the buffer given, which may
            // be smaller; the loop then asks again for the rest.
            size_t bytes = left;
            if (pa_stream_begin_write(s, &data, &bytes) < 0 || !data) return;
            const size_t frames = std::min(bytes, left) / frameBytes;
            if (frames == 0) {
                pa_stream_cancel_write(s);
                return;
            }
            auto* out = static_cast<float*>(data);
            // The render function runs on the loop's thread and has to fill the whole buffer:
            // whatever it leaves there is played.
            if (p->m_render)
                p->m_render(out, frames, p->m_channels);
            else
                std::fill_n(out, frames * size_t(p->m_channels), 0.0f);
            if (pa_stream_write(s, data, frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                pa_stream_cancel_write(s);
                return;
            }
            left -= frames * frameBytes;
        }
    }

    static void playbackState(pa_stream* s, void* ud) {
        auto* p = static_cast<PulseAudio::Playback*>(ud);
        switch (pa_stream_get_state(s)) {
        case PA_STREAM_READY: {
            const uint32_t index = pa_stream_get_index(s);
            if (index == PA_INVALID_INDEX) break;
            // The index is stored before the flag, both with release order, so a reader that sees
            // m_ready with acquire order also sees the index.
            p->m_index.store(index, std::memory_order_release);
            p->m_ready.store(true, std::memory_order_release);
            break;
        }
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED: p->m_failed.store(true, std::memory_order_relaxed); break;
        default: break;
        }
    }
};

PulseAudio& PulseAudio::shared() {
    // Lives as long as the process: its thread answers until the end. Its signals are queued to
    // the main thread even when a worker asks for it first.
    static PulseAudio* instance = [] {
        auto* p = new PulseAudio;
        // moveToThread has to be called from the thread the object lives in, so the creating
        // thread does it here. Without an application object the instance stays on its creator's
        // thread.
        if (QCoreApplication* app = QCoreApplication::instance()) p->moveToThread(app->thread());
        return p;
    }();
    return *instance;
}

PulseAudio::PulseAudio(QObject* parent) : QObject(parent) {}

PulseAudio::~PulseAudio() {
    if (!m_loop) return;
    pa_threaded_mainloop_lock(m_loop);
    m_stopping = true;
    // Streams that outlive the server end here; their own destructors then find nothing to do.
    const auto release = [](auto& streams) {
        for (auto* r : std::as_const(streams)) {
            PulseCallbacks::detach(r->m_stream);
            r->m_stream = nullptr;
            r->m_server = nullptr;
            r->m_failed.store(true);
        }
        streams.clear();
    };
    release(m_recordings);
    release(m_playbacks);
    if (m_socketEvent) pa_threaded_mainloop_get_api(m_loop)->io_free(m_socketEvent);
    m_socketEvent = nullptr;
    if (m_reconnect) {
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_reconnect);
        m_reconnect = nullptr;
    }
    dropContext();
    if (m_context) pa_context_unref(m_context);
    m_context = nullptr;
    // Released before stopping: stop waits for the loop's thread, which needs this lock to finish
    // its iteration.
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void PulseAudio::start() {
    if (m_loop) return;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) return;
    pa_threaded_mainloop_set_name(m_loop, "lumbra-pulse");
    pa_threaded_mainloop_lock(m_loop);
    m_socketWatch = std::make_unique<PulseSocketWatch>(PulseSocketWatch::defaultFolder());
    // A negative descriptor means there is nothing to watch. m_socketEvent then stays null, and
    // scheduleReconnect keeps to the short interval.
    if (m_socketWatch->fd() >= 0) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
        m_socketEvent = api->io_new(api, m_socketWatch->fd(), PA_IO_EVENT_INPUT, &PulseCallbacks::socketEvents, this);
    }
    connectContext();
    pa_threaded_mainloop_unlock(m_loop);
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_lock(m_loop);
        if (m_socketEvent) pa_threaded_mainloop_get_api(m_loop)->io_free(m_socketEvent);
        m_socketEvent = nullptr;
        dropContext();
        if (m_context) pa_context_unref(m_context);
        m_context = nullptr;
        pa_threaded_mainloop_unlock(m_loop);
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

PulseSnapshot PulseAudio::snapshot() const {
    // The caller gets a copy to read while the loop's thread publishes the next one. Only the
    // mutex is taken, not the loop lock.
    QMutexLocker lock(&m_mutex);
    return m_snapshot;
}

void PulseAudio::connectContext() {
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Lumbra");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "lumbra");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Lumbra", props);
    pa_proplist_free(props);
    if (!m_context) return scheduleReconnect();
    pa_context_set_state_callback(m_context, &PulseCallbacks::contextState, this);
    pa_context_set_subscribe_callback(m_context, &PulseCallbacks::subscribed, this);
    // Never spawn a server of our own: the user's session decides whether one runs.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropContext();
        scheduleReconnect();
    }
}

// Leaves the context (unreferenced later, outside its own callbacks), answers what waited on it
// and publishes an empty snapshot.
void PulseAudio::dropContext() {
    if (m_context) {
        // Cleared before disconnecting, which would otherwise report PA_CONTEXT_TERMINATED and
        // enter contextState again.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        if (pa_context_get_state(m_context) != PA_CONTEXT_FAILED &&
            pa_context_get_state(m_context) != PA_CONTEXT_TERMINATED)
            pa_context_disconnect(m_context);
    }
    // Its queries were cancelled with the context, so no reply reaches the deleted object.
    delete m_refresh;
    m_refresh = nullptr;
    m_dirty = false;
    // A copy, because finish removes each write from m_writes during the loop.
    const QSet<Write*> writes = m_writes;
    for (Write* w : writes) {
        w->result.error = QStringLiteral("the sound server went away");
        finish(w);
    }
    if (!m_stopping) publish(PulseSnapshot{});
}

void PulseAudio::scheduleReconnect() {
    if (m_stopping || m_reconnect) return;
    m_failedConnects.fetch_add(1);
    const bool watched = m_socketEvent != nullptr;
    // With a watch and m_quickTries at 3, the waits are 3, 3, 3 and then 60 seconds, until a
    // connection or a socket event sets the counter anew. Without a watch the counter is not
    // touched and the wait stays at 3 seconds.
    const int seconds = !watched || m_quickTries-- > 0 ? kReconnectSeconds : kWatchedReconnectSeconds;
    struct timeval tv;
    pa_gettimeofday(&tv);
    pa_timeval_add(&tv, pa_usec_t(seconds) * PA_USEC_PER_SEC);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    m_reconnect = api->time_new(api, &tv, &PulseCallbacks::reconnect, this);
}

void PulseAudio::refresh() {
    if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY) return;
    // One refresh runs at a time. Ten events during it set the same flag and cause one more
    // refresh, not ten.
    if (m_refresh) {
        m_dirty = true;
        return;
    }
    // Starts at 5, one for each query below; another query needs a higher count.
    auto* r = new Refresh{this, {}, 5};
    m_refresh = r;
    // A query that could not be sent brings no callback, so it is counted off here. If none went
    // out, the check after the last query finishes the refresh.
    const auto started = [r](pa_operation* o) {
        if (o)
            pa_operation_unref(o);
        else
            --r->pending;
    };
    started(pa_context_get_server_info(m_context, &PulseCallbacks::server, r));
    started(pa_context_get_sink_info_list(m_context, &PulseCallbacks::sink, r));
    started(pa_context_get_source_info_list(m_context, &PulseCallbacks::source, r));
    started(pa_context_get_sink_input_info_list(m_context, &PulseCallbacks::sinkInput, r));
    started(pa_context_get_source_output_info_list(m_context, &PulseCallbacks::sourceOutput, r));
    if (r->pending == 0) refreshed(r);
}

void PulseAudio::refreshed(Refresh* r) {
    if (r != m_refresh) return;
    // Cleared before the refresh() below, which would otherwise take this one as still running and
    // only set m_dirty.
    m_refresh = nullptr;
    r->s.connected = true;
    publish(std::move(r->s));
    delete r;
    if (m_dirty) {
        m_dirty = false;
        refresh();
    }
}

void PulseAudio::publish(PulseSnapshot s) {
    {
        QMutexLocker lock(&m_mutex);
        m_snapshot = std::move(s);
    }
    // Queued until the snapshot is in place. When two are published in quick succession, listeners
    // of the first signal may already read the second snapshot.
    QMetaObject::invokeMethod(
        this, [this] { emit changed(); }, Qt::QueuedConnection);
}

void PulseAudio::finish(Write* w) {
    // A write can be removed once, so its answer is given at most once. A pointer that is no
    // longer in the set is compared but not followed.
    if (!m_writes.remove(w)) return;
    if (w->done) {
        // Queued with this object as context: dropped if it goes first.
        QMetaObject::invokeMethod(
            this, [done = std::move(w->done), result = w->result] { done(result); }, Qt::QueuedConnection);
    }
    delete w;
}

void PulseAudio::submit(Write* w) {
    // Without a loop there is nothing to lock. The answer is still queued, so callers are not
    // called back from inside their own request.
    if (!m_loop) {
        PulseWrite result;
        result.error = QStringLiteral("no sound server");
        if (w->done)
            QMetaObject::invokeMethod(
                this, [done = std::move(w->done), result] { done(result); }, Qt::QueuedConnection);
        delete w;
        return;
    }
    // libpulse does not allow this lock on the loop's own thread, so sample and render functions
    // must not submit writes.
    pa_threaded_mainloop_lock(m_loop);
    // Entered before run, which may fail at once: finish answers only writes that are in this set.
    m_writes.insert(w);
    run(w);
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseAudio::run(Write* w) {
    // Needs the loop lock. Writes are not stored for later: while the server is away they are
    // refused at once.
    if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return PulseCallbacks::fail(w, "no sound server");
    const char* name = w->name.constData();
    pa_operation* o = nullptr;
    const bool sink = w->kind == Kind::Sink;
    switch (w->op) {
    case Write::Op::Volume:
        // A volume takes two requests: the present channels are read first, then channelsRead
        // sends the scaled ones.
        o = sink
                ? pa_context_get_sink_info_by_name(m_context, name, &PulseCallbacks::channelsRead<pa_sink_info>, w)
                : pa_context_get_source_info_by_name(m_context, name, &PulseCallbacks::channelsRead<pa_source_info>, w);
        break;
    case Write::Op::Mute:
        o = sink ? pa_context_set_sink_mute_by_name(m_context, name, w->mute, &PulseCallbacks::written, w)
                 : pa_context_set_source_mute_by_name(m_context, name, w->mute, &PulseCallbacks::written, w);
        break;
    case Write::Op::Default:
        o = sink ? pa_context_set_default_sink(m_context, name, &PulseCallbacks::written, w)
                 : pa_context_set_default_source(m_context, name, &PulseCallbacks::written, w);
        break;
    case Write::Op::StreamVolume:
        if (!pa_cvolume_valid(&w->current)) return PulseCallbacks::fail(w, "no channel volumes");
        o = pa_context_set_sink_input_volume(m_context, w->index, &w->current, &PulseCallbacks::streamWritten, w);
        break;
    case Write::Op::Move:
        o = pa_context_move_sink_input_by_name(m_context, w->index, name, &PulseCallbacks::streamWritten, w);
        break;
    case Write::Op::Load:
        o = pa_context_load_module(m_context, name, w->arguments.constData(), &PulseCallbacks::moduleLoaded, w);
        break;
    case Write::Op::Unload: o = pa_context_unload_module(m_context, w->index, &PulseCallbacks::streamWritten, w); break;
    }
    // No operation means no callback, so the write has to be answered here.
    if (!o) return PulseCallbacks::fail(w, pa_strerror(pa_context_errno(m_context)));
    pa_operation_unref(o);
}

void PulseAudio::setVolume(Kind kind, const QString& name, double volume, Done done) {
    auto* w = new Write(this, Write::Op::Volume, kind, name.toUtf8(), std::move(done));
    // NaN would pass through the clamp in withMainVolume, so it becomes 0 here, as infinity does.
    w->volume = std::isfinite(volume) ? volume : 0;
    submit(w);
}

void PulseAudio::setMute(Kind kind, const QString& name, bool muted, Done done) {
    auto* w = new Write(this, Write::Op::Mute, kind, name.toUtf8(), std::move(done));
    w->mute = muted;
    submit(w);
}

void PulseAudio::setDefault(Kind kind, const QString& name, Done done) {
    auto* w = new Write(this, Write::Op::Default, kind, name.toUtf8(), std::move(done));
    submit(w);
}

quint32 PulseAudio::recordingRate(const QString& source) const {
    // Takes the mutex and not the loop lock, so record can call it while holding that lock;
    // publish takes the two in the same order.
    QMutexLocker lock(&m_mutex);
    const PulseDevice* d = m_snapshot.source(source);
    return d && d->rate > 0 ? d->rate : kFallbackRate;
}

std::unique_ptr<PulseAudio::Recording> PulseAudio::record(const QString& source, const QString& streamName,
                                                          int channels, quint32 rate, Samples samples,
                                                          quint32 fragmentFrames) {
    if (!m_loop || channels < 1 || channels > int(PA_CHANNELS_MAX)) return nullptr;
    pa_threaded_mainloop_lock(m_loop);
    // Declared before the Recording, so an early return destroys the Recording first, with the
    // loop still locked.
    const auto unlock = qScopeGuard([this] { pa_threaded_mainloop_unlock(m_loop); });
    if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY) return nullptr;
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, rate > 0 ? rate : recordingRate(source), quint8(channels)};
    pa_stream* s = pa_stream_new(m_context, streamName.toUtf8().constData(), &spec, nullptr);
    if (!s) return nullptr;
    std::unique_ptr<Recording> r(new Recording);
    r->m_server = this;
    r->m_stream = s;
    r->m_samples = std::move(samples);
    r->m_rate = spec.rate;
    r->m_channels = channels;
    pa_stream_set_read_callback(s, &PulseCallbacks::streamRead, r.get());
    pa_stream_set_state_callback(s, &PulseCallbacks::streamState, r.get());
    pa_buffer_attr attr;
    // -1 leaves a field to the server. For recording, fragsize sets how much arrives at a time.
    attr.maxlength = quint32(-1);
    attr.tlength = quint32(-1);
    attr.prebuf = quint32(-1);
    attr.minreq = quint32(-1);
    // 480 frames of stereo floats make 3840 bytes. With no size given it is 20 ms, which is 7680
    // bytes for stereo at 48000 Hz.
    attr.fragsize = fragmentFrames > 0 ? quint32(fragmentFrames * pa_frame_size(&spec))
                                       : quint32(pa_usec_to_bytes(20 * PA_USEC_PER_MSEC, &spec));
    // Stays on this source: moved elsewhere it could end up recording a microphone.
    const auto flags =
        pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(s, source.toUtf8().constData(), &attr, flags) < 0) {
        pa_stream_set_read_callback(s, nullptr, nullptr);
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_unref(s);
        // The reference is already given up; with these pointers null, ~Recording does not touch
        // the stream a second time.
        r->m_stream = nullptr;
        r->m_server = nullptr;
        return nullptr;
    }
    // Listed so that ~PulseAudio can detach a stream that is still held by then.
    m_recordings.insert(r.get());
    return r;
}

PulseAudio::Recording::~Recording() {
    if (!m_server || !m_stream) return;
    // Waits for a running callback to end, and after detach none follows, so m_samples can be
    // destroyed. A Recording must not be dropped from inside its own callback, where this lock
    // can't be taken.
    pa_threaded_mainloop_lock(m_server->m_loop);
    m_server->m_recordings.remove(this);
    PulseCallbacks::detach(m_stream);
    pa_threaded_mainloop_unlock(m_server->m_loop);
}

void PulseAudio::resetRememberedVolume(const QStringList& names, const QList<quint32>& from, const QList<quint32>& to,
                                       std::function<void(bool)> done) {
    // The sizes are checked here because memoryRead uses one index for `from`, `to` and the
    // entry's channels.
    if (!m_loop || names.isEmpty() || from.isEmpty() || from.size() != to.size() ||
        from.size() > int(PA_CHANNELS_MAX)) {
        if (done)
            QMetaObject::invokeMethod(
                this, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    // Once the read is under way this belongs to the callbacks, and finishReset frees it.
    auto* r = new MemoryReset;
    r->server = this;
    r->done = std::move(done);
    for (const QString& n : names) r->names.append(n.toUtf8());
    r->from = from;
    r->to = to;
    pa_threaded_mainloop_lock(m_loop);
    pa_operation* o = m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY
                          ? pa_ext_stream_restore_read(m_context, &memoryRead, r)
                          : nullptr;
    if (o)
        pa_operation_unref(o);
    else
        finishReset(r, false);
    pa_threaded_mainloop_unlock(m_loop);
}

quint32 PulseAudio::volumeFromLinear(double gain) {
    if (!std::isfinite(gain) || gain <= 0) return PA_VOLUME_MUTED;
    // The server's scale is cubic: a gain of 1 gives 65536, and a gain of 0.125 gives 32768, half
    // the steps.
    return pa_sw_volume_from_linear(gain);
}

QList<quint32> PulseAudio::scaled(const QList<quint32>& channels, double gain) {
    // Multiplying on the server's scale keeps the channels' ratios: a gain of 0.125 is the factor
    // 32768, which takes 65536 to 32768 and 32768 to 16384.
    const pa_volume_t factor = volumeFromLinear(gain);
    QList<quint32> out;
    out.reserve(channels.size());
    for (quint32 c : channels) out.append(std::min<quint32>(pa_sw_volume_multiply(c, factor), PA_VOLUME_MAX));
    return out;
}

void PulseAudio::setStreamVolume(quint32 index, const QList<quint32>& channels, Done done) {
    auto* w = new Write(this, Write::Op::StreamVolume, Kind::Sink, {}, std::move(done));
    w->index = index;
    // No channels, or too many, leave the volume invalid: refused like any bad write.
    if (!channels.isEmpty() && channels.size() <= qsizetype(PA_CHANNELS_MAX)) {
        // The steps are taken as given, without averaging, so a boost above 65536 is kept.
        w->current.channels = quint8(channels.size());
        for (qsizetype c = 0; c < channels.size(); ++c)
            w->current.values[c] = std::min<quint32>(channels[c], PA_VOLUME_MAX);
    }
    submit(w);
}

void PulseAudio::moveStream(quint32 index, const QString& sink, Done done) {
    auto* w = new Write(this, Write::Op::Move, Kind::Sink, sink.toUtf8(), std::move(done));
    w->index = index;
    submit(w);
}

void PulseAudio::loadModule(const QString& name, const QString& arguments, Done done) {
    // The name field holds the module's name here, not a device's.
    auto* w = new Write(this, Write::Op::Load, Kind::Sink, name.toUtf8(), std::move(done));
    w->arguments = arguments.toUtf8();
    submit(w);
}

void PulseAudio::unloadModule(quint32 index, Done done) {
    auto* w = new Write(this, Write::Op::Unload, Kind::Sink, {}, std::move(done));
    w->index = index;
    submit(w);
}

QString PulseAudio::fourCCText(quint32 code) {
    if (code == 0) return {};
    // High byte first: 0x75736220 gives "usb ". There is no terminator, hence the explicit length
    // of 4.
    const char text[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return QString::fromLatin1(text, 4);
}

quint32 PulseAudio::sinkTransport(const QString& name, const QString& activePort,
                                  const QHash<QString, QString>& properties) {
    // The checks below run in order and the first match wins, so moving one can change the result.
    const QString bus = properties.value(QStringLiteral(PA_PROP_DEVICE_BUS));
    const QString api = properties.value(QStringLiteral(PA_PROP_DEVICE_API));
    if (bus == QLatin1String("usb")) return fourCC("usb ");
    if (bus == QLatin1String("bluetooth") || api.startsWith(QLatin1String("bluez"))) return fourCC("blue");
    if (name.startsWith(QLatin1String("raop"))) return fourCC("airp");
    const auto hdmi = [](const QString& text) { return text.contains(QLatin1String("hdmi"), Qt::CaseInsensitive); };
    const QString profile = properties.value(QStringLiteral(PA_PROP_DEVICE_PROFILE_NAME));
    // Tested before the bus, since an HDMI output can sit on a PCI card: bus "pci" with port
    // "hdmi-output-0" gives "hdmi", not "bltn".
    if (hdmi(activePort) || hdmi(name) || hdmi(profile)) return fourCC("hdmi");
    const QString described =
        (activePort + ' ' + profile + ' ' + properties.value(QStringLiteral(PA_PROP_DEVICE_DESCRIPTION))).toLower();
    if (described.contains(QLatin1String("displayport")) || described.contains(QLatin1String("-dp-")))
        return fourCC("dprt");
    if (bus == QLatin1String("pci") || bus == QLatin1String("isa") ||
        properties.value(QStringLiteral(PA_PROP_DEVICE_FORM_FACTOR)) == QLatin1String("internal"))
        return fourCC("bltn");
    if (bus.isEmpty() || properties.value(QStringLiteral(PA_PROP_DEVICE_CLASS)) == QLatin1String("abstract"))
        return fourCC("virt");
    // A bus is named but no rule knows it; fourCCText turns 0 into an empty text.
    return 0;
}

quint32 PulseAudio::playbackRate() const {
    QMutexLocker lock(&m_mutex);
    const PulseDevice* d = m_snapshot.sink(m_snapshot.defaultSink);
    return d && d->rate > 0 ? d->rate : kFallbackRate;
}

std::unique_ptr<PulseAudio::Playback> PulseAudio::play(const QString& streamName, int channels, Render render,
                                                       quint32 rate) {
    if (!m_loop || channels < 1 || channels > int(PA_CHANNELS_MAX)) return nullptr;
    pa_threaded_mainloop_lock(m_loop);
    const auto unlock = qScopeGuard([this] { pa_threaded_mainloop_unlock(m_loop); });
    if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY) return nullptr;
    // A rate of 0 takes the default sink's rate at this moment; the stream keeps it when the
    // default changes later.
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, rate > 0 ? rate : playbackRate(), quint8(channels)};
    pa_stream* s = pa_stream_new(m_context, streamName.toUtf8().constData(), &spec, nullptr);
    if (!s) return nullptr;
    std::unique_ptr<Playback> p(new Playback);
    p->m_server = this;
    p->m_stream = s;
    p->m_render = std::move(render);
    p->m_rate = spec.rate;
    p->m_channels = channels;
    pa_stream_set_write_callback(s, &PulseCallbacks::streamWrite, p.get());
    pa_stream_set_state_callback(s, &PulseCallbacks::playbackState, p.get());
    // Short enough that a volume change is heard at once, long enough not to run dry on a busy
    // machine.
    pa_buffer_attr attr;
    attr.maxlength = quint32(-1);
    // For stereo at 48000 Hz, 80 ms is 3840 frames or 30720 bytes, and the 20 ms of minreq are
    // 7680 bytes.
    attr.tlength = quint32(pa_usec_to_bytes(80 * PA_USEC_PER_MSEC, &spec));
    attr.prebuf = quint32(-1);
    attr.minreq = quint32(pa_usec_to_bytes(20 * PA_USEC_PER_MSEC, &spec));
    attr.fragsize = quint32(-1);
    // No device named: the stream goes to the default output and follows it when it changes.
    if (pa_stream_connect_playback(s, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
        PulseCallbacks::detach(s); // never connected: only the callbacks and the reference go
        // Cleared because ~Playback runs on this return and must not detach the stream again.
        p->m_stream = nullptr;
        p->m_server = nullptr;
        return nullptr;
    }
    m_playbacks.insert(p.get());
    return p;
}

PulseAudio::Playback::~Playback() {
    if (!m_server || !m_stream) return;
    // Waits until a running render call has returned; after detach no other starts, so what the
    // function captured can be released. It must not be reached from the render function itself.
    pa_threaded_mainloop_lock(m_server->m_loop);
    m_server->m_playbacks.remove(this);
    PulseCallbacks::detach(m_stream);
    pa_threaded_mainloop_unlock(m_server->m_loop);
}
