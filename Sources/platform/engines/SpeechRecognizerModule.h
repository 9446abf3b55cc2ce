#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The entry points of the speech module (pocketsphinx), loaded on first use through EngineModule.
// A decoder is used on one thread at a time.
struct SpeechTable {
    static constexpr int kVersion = 1;
    struct Decoder;
    // Null when the model's files do not load.
    Decoder* (*open)(const char* acoustic, const char* language, const char* dictionary);
    void (*close)(Decoder* decoder);
    void (*begin)(Decoder* decoder);
    void (*feed)(Decoder* decoder, const int16_t* samples, size_t count);
    QString (*hypothesis)(Decoder* decoder);
    // Ends the utterance; its final text.
    QString (*end)(Decoder* decoder);
};
