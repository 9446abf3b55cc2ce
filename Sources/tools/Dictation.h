#pragma once

#include "core/KeyTap.h"
#include "platform/base/Clock.h"
#include "platform/engines/SpeechRecognizer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KeyMonitor;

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
        // The session's one key listener; none, with the reason, without one.
        std::function<std::shared_ptr<KeyMonitor>(QString* why)> keys;
    };
    static Sources standard();

    static Dictation& shared();
    explicit Dictation(Sources sources, QObject* parent = nullptr);
    ~Dictation() override;

    // Listens for taps of the chosen key while "dictation.fn" is on; a tap toggles dictation.
    void syncFn();
    // The same with the settings given: the switch and the "dictation.tapKey" choice.
    void syncTap(bool on, const QString& choice);

    // The tap-key choices, "Automatic" first: Fn where some key of the keyboard sends it, else
    // the right Control key.
    static QStringList tapChoices();
    static constexpr const char* kTapKey = "dictation.tapKey";
    // The keysyms a choice taps; Fn's is XF86Fn.
    static QList<quint32> tapKeysyms(const QString& choice, bool keyboardSendsFn);
    static constexpr quint32 kFnKeysym = 0x100811D0;
    // The keys taps are listened for (empty while none are).
    QList<quint32> tapKeys() const { return m_tapKeysyms; }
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

    std::shared_ptr<KeyMonitor> m_keys;
    QObject* m_keyContext = nullptr;
    KeyTap m_tap;
    QList<quint32> m_tapKeysyms;
    QString m_tapSaid; // the last trouble reported, so each is said once
};
