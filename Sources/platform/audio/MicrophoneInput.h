#pragma once

#include <QIODevice>
#include <memory>

// The default audio input as 16 kHz mono signed 16-bit samples, over Qt Multimedia in the
// microphone module (opened with the first look at the inputs). Capturing lasts from open until
// stop or the object is dropped.
class MicrophoneInput {
public:
    virtual ~MicrophoneInput() = default;
    // The captured bytes as they arrive (readyRead); null once stopped.
    virtual QIODevice* audio() = 0;
    // Ends the capture.
    virtual void stop() = 0;

    // Null when there is no input, it does not take the format or it does not start, or the module
    // is missing.
    static std::unique_ptr<MicrophoneInput> open();
    // Whether any audio input exists.
    static bool exists();
};
