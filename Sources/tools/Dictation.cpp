/*
 * Runs one dictation at a time, from a key tap or toggle() to a paste or a copy. begin() starts a
 * recogniser and remembers the window in front; partial results fill m_text and push back a
 * silence timer, which calls stop(). insert() delivers the text, reached from the recogniser's
 * finished or failed signal or from the delay after stop(). m_listening covers the capture and
 * m_request lasts until delivery, so the two differ between stop() and insert(). syncTap()
 * separately keeps the key listener in line with the settings.
 */
#include "tools/Dictation.h"

#include "core/NotchModel.h"
#include "core/PermissionKind.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyMonitor.h"
#include "platform/x11/PasteThrough.h"
#include "platform/x11/Pasteboard.h"
#include "platform/x11/WindowControl.h"

#include <QCoreApplication>

namespace {

QColor purple() { return NamedColors::color(NamedColor::Purple); }

void flash(const QString& icon, const QString& text, const QColor& tint, double seconds,
           std::function<void()> action = {}) {
    HUD hud = HUD::message(icon, text, tint);
    hud.action = std::move(action);
    NotchModel::shared().flash(hud, seconds);
}

} // namespace

Dictation::Sources Dictation::standard() {
    Sources s;
    s.authorised = [] { return Speech::available() && Speech::englishModel().has_value() && Speech::hasInput(); };
    s.languageSupported = [] { return Speech::englishMessages(); };
    s.recogniser = []() -> std::unique_ptr<SpeechRecognizer> {
        const std::optional<Speech::Model> model = Speech::englishModel();
        // The model is looked up anew for each dictation, not kept from the authorised check;
        // begin() takes null as nothing to start.
        if (!model) return nullptr;
        return Speech::microphone(*model);
    };
    s.front = []() -> std::optional<quint64> {
        if (const std::optional<uint32_t> w = WindowControl::active()) return *w;
        return std::nullopt;
    };
    s.paste = [](const QString& text, std::function<void(bool)> done) {
        return PasteThrough::paste(text, std::move(done));
    };
    s.copy = [](const QString& text) { Pasteboard::copyText(text); };
    s.openSettings = [] { PermissionKinds::openSettings(PermissionKind::speech); };
    s.keys = [](QString* why) { return KeyMonitor::shared(why); };
    return s;
}

Dictation& Dictation::shared() {
    static Dictation* instance = new Dictation(standard(), QCoreApplication::instance());
    return *instance;
}

Dictation::Dictation(Sources sources, QObject* parent) : QObject(parent), m_sources(std::move(sources)) {}

Dictation::~Dictation() {
    if (m_silence) m_silence->cancel();
}

void Dictation::setListening(bool on) {
    if (m_listening == on) return;
    // Set before the signal, so a slot that reads listening() sees the new value.
    m_listening = on;
    emit listeningChanged(on);
}

QStringList Dictation::tapChoices() {
    return {QStringLiteral("Automatic"), QStringLiteral("Fn"), QStringLiteral("Right Ctrl"),
            QStringLiteral("Right Alt"), QStringLiteral("Ctrl")};
}

// A choice not matched by name, "Automatic" included, falls to the last line. On a keyboard
// without Fn, "Automatic" gives {0xffe4}, while "Fn" still gives the Fn keysym and leaves it to
// syncTap() to report the trouble.
QList<quint32> Dictation::tapKeysyms(const QString& choice, bool keyboardSendsFn) {
    constexpr quint32 controlL = 0xffe3, controlR = 0xffe4, altR = 0xffea, altGr = 0xfe03;
    if (choice == QLatin1String("Fn")) return {kFnKeysym};
    if (choice == QLatin1String("Right Ctrl")) return {controlR};
    // Many layouts make the right Alt key AltGr.
    if (choice == QLatin1String("Right Alt")) return {altR, altGr};
    if (choice == QLatin1String("Ctrl")) return {controlL, controlR};
    return {keyboardSendsFn ? kFnKeysym : controlR};
}

void Dictation::syncFn() {
    const Defaults& d = Defaults::shared();
    syncTap(d.boolValue(QStringLiteral("dictation.fn")),
            d.stringOr(QLatin1String(kTapKey), QStringLiteral("Automatic")));
}

void Dictation::syncTap(bool on, const QString& choice) {
    // Says a trouble once while it lasts. An empty text is remembered but not shown, so the same
    // trouble is said again if it returns after a recovery.
    const auto say = [this](const QString& trouble) {
        if (trouble == m_tapSaid) return;
        m_tapSaid = trouble;
        if (!trouble.isEmpty()) flash(QStringLiteral("keyboard"), trouble, NamedColors::color(NamedColor::Orange), 4);
    };
    if (!on) {
        // Deleting the context cuts the key connection. Letting go of m_keys alone might not,
        // since the monitor is shared and can live on with other owners.
        delete m_keyContext;
        m_keyContext = nullptr;
        m_keys.reset();
        m_tapKeysyms.clear();
        m_tap.setKeys({});
        m_tapSaid.clear();
        return;
    }
    // The listener is kept across later calls. After a failure m_keys stays null, so the next sync
    // tries again.
    if (!m_keys) {
        QString why;
        m_keys = m_sources.keys ? m_sources.keys(&why) : nullptr;
        if (!m_keys) {
            say(QStringLiteral("Press to dictate can't hear the keyboard: ") + why);
            return;
        }
        m_keyContext = new QObject(this);
        connect(m_keys.get(), &KeyMonitor::keyChanged, m_keyContext, [this](quint32 keysym, bool down, quint32 ms) {
            // The server's time when it gave one, so a late main thread does not stretch the tap.
            const quint32 at = ms ? ms : quint32(Clock::current().monotonicNsecs() / 1'000'000);
            if (m_tap.key(keysym, down, at)) toggle();
        });
    }
    const bool fn = m_keys->sends(kFnKeysym);
    const QList<quint32> keys = tapKeysyms(choice, fn);
    // A sync that changes nothing leaves the tap's keys alone.
    if (keys != m_tapKeysyms) {
        m_tapKeysyms = keys;
        m_tap.setKeys(keys);
    }
    say(choice == QLatin1String("Fn") && !fn
            ? QStringLiteral("This keyboard doesn't send Fn to the desktop — choose another tap key in Settings")
            : QString());
}

void Dictation::toggle() {
    if (m_listening) {
        stop();
        return;
    }
    // An unset source counts as not authorised.
    if (!m_sources.authorised || !m_sources.authorised()) {
        flash(QStringLiteral("waveform"), QStringLiteral("Dictation needs Speech Recognition — click for Settings"),
              NamedColors::color(NamedColor::Orange), 4, m_sources.openSettings);
        return;
    }
    begin();
}

void Dictation::begin() {
    // m_request is still set between stop() and the delivery, so a tap in that time starts nothing
    // and the text under way is kept.
    if (m_listening || m_request) return;
    // The one model there is understands English; elsewhere say so rather than nothing.
    if (m_sources.languageSupported && !m_sources.languageSupported()) {
        flash(QStringLiteral("waveform"), QStringLiteral("Dictation is not available in this language"),
              NamedColors::color(NamedColor::Orange), 3);
        return;
    }
    std::unique_ptr<SpeechRecognizer> recogniser = m_sources.recogniser ? m_sources.recogniser() : nullptr;
    if (!recogniser) return;
    // On failure the local owner frees the recogniser and no member has changed yet, so a later
    // try begins afresh.
    if (!recogniser->start()) {
        flash(QStringLiteral("mic.slash.fill"), QStringLiteral("The microphone isn't available"),
              NamedColors::color(NamedColor::Orange), 2.5);
        return;
    }
    m_recogniser = std::move(recogniser);
    SpeechRecognizer* r = m_recogniser.get();
    // Each partial replaces the whole text instead of adding to it. One that comes after stop()
    // still updates what will be delivered but is no longer shown.
    connect(r, &SpeechRecognizer::partial, this, [this](const QString& text) {
        m_text = text;
        if (m_listening) flash(QStringLiteral("waveform"), text, purple(), 60);
        armSilence(kSilence);
    });
    connect(r, &SpeechRecognizer::finished, this, [this](const QString& text) {
        // An empty final result keeps the last partial, so words already shown aren't lost.
        if (!text.isEmpty()) m_text = text;
        insert();
    });
    // A failure delivers what was heard so far.
    connect(r, &SpeechRecognizer::failed, this, [this] { insert(); });
    m_request = true;
    // Taken at the start, so insert() can tell whether the user has moved to another window since.
    // With no target the text is copied.
    m_target = m_sources.front ? m_sources.front() : std::nullopt;
    m_text.clear();
    setListening(true);
    flash(QStringLiteral("waveform"), QStringLiteral("Listening…"), purple(), 60);
    armSilence(kFirstSilence);
}

// Each call replaces the earlier deadline. The first limit is 5 s after the start; words at 4 s
// and 5 s move it to 6 s and then 7 s.
void Dictation::armSilence(double seconds) {
    if (m_silence) m_silence->cancel();
    m_silence = Clock::current().after(seconds, this, [this] { stop(); });
}

void Dictation::stop() {
    if (!m_listening) return;
    setListening(false);
    if (m_silence) m_silence->cancel();
    // The recogniser stays connected, since its final text may still come. For a stop at 7 s the
    // delay below ends at 8.5 s, and insert() then takes the last text there is.
    if (m_recogniser) m_recogniser->endAudio();
    Clock::current().after(kDeliveryDelay, this, [this] { insert(); });
}

void Dictation::dropRecogniser() {
    if (!m_recogniser) return;
    // Disconnected before cancel(), so nothing it emits while cancelling leads back into insert().
    m_recogniser->disconnect(this);
    m_recogniser->cancel();
    // Possibly inside one of its own signals: it goes on the next turn.
    m_recogniser.release()->deleteLater();
}

void Dictation::insert() {
    if (!m_request) return; // delivered already
    // Still true when the recogniser finished or failed by itself, without stop().
    if (m_listening) {
        setListening(false);
        if (m_silence) m_silence->cancel();
    }
    // Cleared before anything goes out, so a repeated call for this request returns at the top and
    // a slot on delivered() can already begin the next dictation.
    m_request = false;
    dropRecogniser();
    const QString text = m_text.trimmed();
    if (text.isEmpty()) {
        flash(QStringLiteral("waveform"), QStringLiteral("Didn't catch that"), Qt::white, 1.5);
        emit delivered(text);
        return;
    }
    // An unknown target doesn't count as a match, even when the window in front is unknown too.
    const bool sameFront = m_target && m_sources.front && m_sources.front() == m_target;
    // The tick only once the window took the words; a terminal's paste key is another.
    const auto pasted = [text](bool taken) {
        if (taken)
            flash(QStringLiteral("checkmark.circle.fill"), text, purple(), 2);
        else
            flash(QStringLiteral("doc.on.clipboard"), QStringLiteral("Copied — paste it with Ctrl+Shift+V"), purple(),
                  3);
    };
    // Another window in front, no paste source, or a paste that reports false all end in the copy.
    // When paste() returns true, the callback gives the message instead.
    if (!(sameFront && m_sources.paste && m_sources.paste(text, pasted))) {
        if (m_sources.copy) m_sources.copy(text);
        flash(QStringLiteral("doc.on.clipboard"), QStringLiteral("Copied — paste where you like"), purple(), 3);
    }
    emit delivered(text);
}
