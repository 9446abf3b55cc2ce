#pragma once

#include <QString>
#include <QtGlobal>

class PulseAudio;

// The report of the "--hardware-check" mode: whether the audio, input and permission pieces work on
// this computer. It runs before any window exists, so it reaches the X server and the sound server
// on connections of its own.
namespace HardwareCheck {

// What the report says, probed or given.
struct Facts {
    bool tapRunning = false;
    float loudest = 0;            // the loudest band level the meter heard
    bool accessibility = false;   // synthetic input can be posted (XTest)
    bool inputMonitoring = false; // input can be watched (XInput 2)
    bool keyTap = false;          // the keyboard could be taken over
    QString output = QStringLiteral("Output");
    quint32 transport = 0;
    // "none", "settable" or "read-only", for the main element and the left and right channels.
    QString muteMain = QStringLiteral("none");
    QString muteLeft = QStringLiteral("none");
    QString muteRight = QStringLiteral("none");
    float volume = 0;
    bool muted = false;
};

struct Timing {
    int samples = 40;     // meter readings...
    int intervalMs = 50;  // ...this far apart
    int connectMs = 1500; // the longest wait for the sound server
};

// Probes and returns the seven lines, each ended by a line feed; takes about two seconds.
// Always returns a text: what could not be probed reads false, "failed", "refused" or "none".
QString report();
QString report(PulseAudio& pulse, const Timing& timing);

// The seven lines for given facts.
QString format(const Facts& facts);
// The shortest decimal text that reads back to the same float, with ".0" for whole numbers:
// 0.0, 0.42, 1e-05.
QString floatText(float value);

} // namespace HardwareCheck
