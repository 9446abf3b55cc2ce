#pragma once

#include "platform/base/Clock.h"
#include "platform/engines/SpeechRecognizer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Speech to text into the application in front: the microphone feeds an offline English
// recogniser, the words so far show on the island, a silence ends the dictation and the text is
// pasted into the window that was in front at the start (or left on the clipboard when another one
// is in front by then).
class Dictation : public QObject {
    Q_OBJECT
public:
    struct Sources {
        // The model files and a microphone are there.
        std::function<bool()> authorised;
        // The recogniser speaks the user's language.
        std::function<bool()> languageSupported;
        std::function<std::unique_ptr<SpeechRecognizer>()> recogniser;
        // The window in front; none when it is one of ours or there is none.
        std::function<std::optional<quint64>()> front;
        // Types into the window in front through the clipboard; false when no key can be posted.
        // The callback hears, once, whether the window took the text (else it is on the clipboard).
        std::function<bool(const QString&, std::function<void(bool taken)>)> paste;
        // Leaves the text on the clipboard.
        std::function<void(const QString&)> copy;
        // Settings › Permissions.
        std::function<void()> openSettings;
    };
    static Sources standard();

    static Dictation& shared();
    explicit Dictation(Sources sources, QObject* parent = nullptr);
    ~Dictation() override;

    // The Fn key never reaches X11 on most keyboards, so there is no Fn tap to watch: nothing is
    // installed whatever "dictation.fn" says.
    void syncFn() {}
    // Stops listening, or starts when speech recognition is possible.
    void toggle();
    // Ends capturing; the text is delivered 1.5 s later unless the recogniser delivers it first.
    void stop();

    bool listening() const { return m_listening; }
    QString text() const { return m_text; }

    static constexpr double kFirstSilence = 5, kSilence = 2, kDeliveryDelay = 1.5;

signals:
    void listeningChanged(bool listening);
    // The text went out (pasted or copied) or nothing was heard (tests).
    void delivered(const QString& text);

private:
    void begin();
    void armSilence(double seconds);
    void insert();
    void setListening(bool on);
    void dropRecogniser();

    Sources m_sources;
    bool m_listening = false;
    bool m_request = false; // from a successful start until the text is delivered
    QString m_text;
    std::optional<quint64> m_target;
    std::unique_ptr<SpeechRecognizer> m_recogniser;
    DelayedWorkHandle m_silence;
};
