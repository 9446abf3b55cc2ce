#pragma once

#include "platform/audio/PulseAudio.h"

#include <memory>

// What the focus sound plays through: the sound server in the program, a stand-in in tests.
class FocusEngine {
public:
    // A sound that plays until it is destroyed.
    class Stream {
    public:
        virtual ~Stream() = default;
        // The output ended it (the server went away or refused the stream).
        virtual bool failed() const = 0;
    };

    virtual ~FocusEngine() = default;
    // The rate a new sound plays at; 0 when there is no output.
    virtual double sampleRate() const = 0;
    // Starts a mono stream at `rate` that `render` fills on the audio thread; none when it cannot.
    virtual std::unique_ptr<Stream> play(double rate, PulseAudio::Render render) = 0;

    // The default output of the sound server, as the stream "Focus Sounds".
    static std::unique_ptr<FocusEngine> pulse(PulseAudio& server);
};
