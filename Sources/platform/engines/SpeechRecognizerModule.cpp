// The speech module: pocketsphinx behind SpeechTable. Built as a shared library of its own.
#include "platform/engines/SpeechRecognizerModule.h"
#include "platform/base/EngineModule.h"

#include <pocketsphinx.h>

// The table's header only declares this type, so users of the table need no pocketsphinx header.
struct SpeechTable::Decoder {
    ps_decoder_t* ps = nullptr;
};

namespace {

using Decoder = SpeechTable::Decoder;

Decoder* open(const char* acoustic, const char* language, const char* dictionary) {
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic, "-lm", language, "-dict", dictionary,
                                   "-logfn", "/dev/null", nullptr);
    if (!config) return nullptr;
    ps_decoder_t* ps = ps_init(config);
    // The decoder holds a reference of its own, so this one is given up whether or not ps_init
    // succeeded.
    cmd_ln_free_r(config);
    return ps ? new Decoder{ps} : nullptr;
}

void close(Decoder* d) {
    if (!d) return;
    ps_free(d->ps);
    delete d;
}

void begin(Decoder* d) { ps_start_utt(d->ps); }

void feed(Decoder* d, const int16_t* samples, size_t count) {
    // The first FALSE has the search done as the audio comes in, which partial texts need; the
    // second says that this is a piece and not the whole utterance.
    ps_process_raw(d->ps, reinterpret_cast<const int16*>(samples), count, FALSE, FALSE);
}

QString hypothesis(Decoder* d) {
    int32 score = 0;
    const char* hyp = ps_get_hyp(d->ps, &score);
    // The characters belong to the decoder, so they are copied; null means nothing was recognised
    // yet.
    return hyp ? QString::fromUtf8(hyp) : QString();
}

QString end(Decoder* d) {
    // Ending the utterance lets the search finish, so the hypothesis read next is the final one.
    ps_end_utt(d->ps);
    return hypothesis(d);
}

const SpeechTable kTable{&open, &close, &begin, &feed, &hypothesis, &end};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == SpeechTable::kVersion ? &kTable : nullptr; }
