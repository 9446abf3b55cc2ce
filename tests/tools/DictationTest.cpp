// Dictation as a state machine over a scripted recogniser and a manual clock: when capturing stops,
// what is delivered (once) and where it goes.
#include "tools/Dictation.h"
#include "core/NotchModel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The test plays the microphone and the engine itself: nothing is heard until say, finish or fail
// emits the matching signal. Calls to endAudio are only counted, so a stop brings no final result
// unless a step sends one.
class ScriptedRecogniser : public SpeechRecognizer {
public:
    // False makes start() report failure, as for a microphone that cannot be opened.
    bool startWorks = true;
    int ended = 0;
    bool start() override { return startWorks; }
    void endAudio() override { ++ended; }
    void cancel() override {}
    void say(const QString& text) { emit partial(text); }
    void finish(const QString& text) { emit finished(text); }
    void fail() { emit failed(); }
};

enum class Op { Toggle, Wait, Partial, Final, Fail, FrontChanges };
// One entry of a script. Only the fields that its op uses matter: seconds for Wait, text for
// Partial and Final.
struct Step {
    Op op;
    double seconds = 0;
    QString text;
    // What d.listening() must be right after the step; without a value the step checks nothing.
    std::optional<bool> listeningAfter = std::nullopt;
};
Step toggle(std::optional<bool> after = std::nullopt) { return {Op::Toggle, 0, {}, after}; }
Step elapse(double s, std::optional<bool> after = std::nullopt) { return {Op::Wait, s, {}, after}; }
Step say(const QString& t, std::optional<bool> after = std::nullopt) { return {Op::Partial, 0, t, after}; }
Step finalResult(const QString& t, std::optional<bool> after = std::nullopt) { return {Op::Final, 0, t, after}; }
Step error(std::optional<bool> after = std::nullopt) { return {Op::Fail, 0, {}, after}; }
Step frontChanges() { return {Op::FrontChanges}; }

// The rows fill this by position, so one that changes a late flag has to spell out those before
// it: true, true, true, true, false changes only taken.
struct Case {
    const char* name;
    QList<Step> steps;
    // An empty list and a list holding one empty string differ: the first means the signal never
    // came, the second that it came once with no words.
    QStringList delivered; // in order
    QStringList pasted, copied;
    QString hud;
    bool authorised = true, english = true, microphone = true, canPaste = true;
    // The window in front fetched the pasted words.
    bool taken = true;
};

} // namespace

TEST(Dictation, StopsOnSilenceOrRequestAndDeliversOnce) {
    // The waits are chosen to land just either side of a limit. In the second row words come at 1
    // s and at 2.9 s. Capture is still on at 4.8 s, which it would not be if the 2 s ran from the
    // first words (3 s), and it is off at 5 s, past the limit at 4.9 s.
    const Case cases[] = {
        {"no speech: capture stops 5 s in, and nothing caught 1.5 s later",
         {toggle(true), elapse(4.9, true), elapse(0.2, false), elapse(1.4), elapse(0.1)},
         {""},
         {},
         {},
         "Didn't catch that"},
        {"speaking then pausing: capture stops 2 s after the last partial result",
         {toggle(true), elapse(1), say("hello", true), elapse(1.9, true), say("hello world"), elapse(1.9, true),
          elapse(0.2, false), finalResult("hello world")},
         {"hello world"},
         {"hello world"},
         {},
         "hello world"},
        {"a second toggle stops and delivers within 1.5 s",
         {toggle(true), say("one two"), toggle(false), elapse(1.5)},
         {"one two"},
         {"one two"},
         {},
         "one two"},
        {"a final result while listening delivers at once",
         {toggle(true), say("x"), finalResult("x y", false), elapse(10)},
         {"x y"},
         {"x y"},
         {},
         "x y"},
        {"an error delivers what was heard",
         {toggle(true), say("half"), error(false), elapse(10)},
         {"half"},
         {"half"},
         {},
         "half"},
        {"a final result after the delay is not delivered again",
         {toggle(true), say("a"), toggle(false), elapse(1.5), finalResult("a b"), elapse(5)},
         {"a"},
         {"a"},
         {},
         "a"},
        {"white space around the words is trimmed",
         {toggle(true), say("  padded words \n"), toggle(), elapse(1.5)},
         {"padded words"},
         {"padded words"},
         {},
         "padded words"},
        {"another window in front by then: the words are left on the clipboard",
         {toggle(true), say("words"), frontChanges(), toggle(), elapse(1.5)},
         {"words"},
         {},
         {"words"},
         "Copied — paste where you like"},
        {"the window in front does not take Ctrl+V (a terminal): the words stay on the clipboard, no tick",
         {toggle(true), say("words"), toggle(), elapse(1.5)},
         {"words"},
         {"words"},
         {},
         "Copied — paste it with Ctrl+Shift+V",
         true,
         true,
         true,
         true,
         false},
        {"no keys can be posted: the words are left on the clipboard",
         {toggle(true), say("words"), toggle(), elapse(1.5)},
         {"words"},
         {},
         {"words"},
         "Copied — paste where you like",
         true,
         true,
         true,
         false},
        {"without the model or a microphone nothing starts",
         {toggle(false), elapse(10)},
         {},
         {},
         {},
         "Dictation needs Speech Recognition — click for Settings",
         false},
        {"another language says so",
         {toggle(false)},
         {},
         {},
         {},
         "Dictation is not available in this language",
         true,
         false},
        {"a microphone that does not start",
         {toggle(false)},
         {},
         {},
         {},
         "The microphone isn't available",
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the dictation, so it is destroyed after it, and each case starts with a
        // clock of its own.
        ScopedManualClock time;
        // The model is shared by the whole process; a message left by the case before must not
        // count for this one.
        NotchModel::shared().setHUD(std::nullopt);
        QStringList pasted, copied;
        int settingsOpened = 0;
        // Read through a reference each time the dictation asks, so that a FrontChanges step can
        // swap the window halfway through.
        quint64 front = 0x400001;
        // The dictation owns the recogniser and may drop it at any time; the QPointer then turns
        // null instead of dangling.
        QPointer<ScriptedRecogniser> recogniser;
        Dictation::Sources s;
        s.authorised = [&] { return c.authorised; };
        s.languageSupported = [&] { return c.english; };
        s.recogniser = [&]() -> std::unique_ptr<SpeechRecognizer> {
            auto r = std::make_unique<ScriptedRecogniser>();
            r->startWorks = c.microphone;
            recogniser = r.get();
            return r;
        };
        s.front = [&]() -> std::optional<quint64> { return front; };
        // Returning false means no keys could be sent: nothing is recorded, done is not called,
        // and the row expects the words in copied instead. Otherwise done is called before this
        // returns, with whether the window took the words.
        s.paste = [&](const QString& t, std::function<void(bool)> done) {
            if (!c.canPaste) return false;
            pasted << t;
            done(c.taken);
            return true;
        };
        s.copy = [&](const QString& t) { copied << t; };
        s.openSettings = [&] { ++settingsOpened; };
        // The sources refer to the locals above, which therefore have to be declared before d and
        // so outlive it.
        Dictation d(s);
        // The last message posted, whether or not it has run out since.
        std::optional<HUD> posted;
        const QMetaObject::Connection watch = QObject::connect(&NotchModel::shared(), &NotchModel::hudChanged, [&] {
            // A message that runs out also changes the HUD. Skipping the empty value keeps the
            // last text for the checks below, even after a wait of 10 s.
            if (NotchModel::shared().hud()) posted = NotchModel::shared().hud();
        });
        QStringList delivered;
        QObject::connect(&d, &Dictation::delivered, [&](const QString& t) { delivered << t; });

        int at = 0;
        for (const Step& step : c.steps) {
            // Adds the index of the step to a failure, next to the name of the case.
            SCOPED_TRACE(at++);
            switch (step.op) {
            case Op::Toggle: d.toggle(); break;
            case Op::Wait: time.clock.advance(step.seconds); break;
            case Op::Partial:
                // A failed ASSERT leaves the whole test, so the remaining cases are not run
                // either.
                ASSERT_TRUE(recogniser) << "no recogniser to speak";
                recogniser->say(step.text);
                break;
            case Op::Final:
                // A late final result may come when the recogniser is already gone; the step then
                // does nothing, and the row still checks that there was one delivery.
                if (recogniser) recogniser->finish(step.text);
                break;
            case Op::Fail:
                ASSERT_TRUE(recogniser);
                recogniser->fail();
                break;
            case Op::FrontChanges: front = 0x500007; break;
            }
            if (step.listeningAfter) EXPECT_EQ(d.listening(), *step.listeningAfter);
        }
        // However a script ends, capture must be off by then, including the rows where it never
        // started.
        EXPECT_FALSE(d.listening());
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(pasted, c.pasted);
        EXPECT_EQ(copied, c.copied);
        // The shared model outlives this pass of the loop while the lambda writes to posted, a
        // local of it; the connection has to go first.
        QObject::disconnect(watch);
        const std::optional<HUD>& hud = posted;
        ASSERT_TRUE(hud.has_value());
        EXPECT_EQ(hud->text.value_or(""), c.hud);
        // The message about the missing permission is also a button: running its action must open
        // the settings exactly once.
        if (!c.authorised) {
            ASSERT_TRUE(hud->action);
            hud->action();
            EXPECT_EQ(settingsOpened, 1);
        }
    }
}

TEST(Dictation, ListeningShowsTheWordsSoFarAndStopsTheCaptureOnce) {
    ScopedManualClock time;
    QPointer<ScriptedRecogniser> recogniser;
    // Sets only the two sources that this test supplies itself. No time passes and no final result
    // is sent.
    Dictation::Sources s;
    s.authorised = [] { return true; };
    s.recogniser = [&]() -> std::unique_ptr<SpeechRecognizer> {
        auto r = std::make_unique<ScriptedRecogniser>();
        recogniser = r.get();
        return r;
    };
    Dictation d(s);
    // Created before the first toggle so that it counts the start as well as the stop.
    QSignalSpy listening(&d, &Dictation::listeningChanged);
    d.toggle();
    ASSERT_TRUE(recogniser);
    EXPECT_EQ(NotchModel::shared().hud()->text.value_or(""), "Listening…");
    recogniser->say("good morning");
    EXPECT_EQ(NotchModel::shared().hud()->text.value_or(""), "good morning");
    EXPECT_EQ(NotchModel::shared().hud()->icon, "waveform");
    d.toggle();
    // Capture has already been stopped by the toggle. This call must neither end the audio again
    // nor signal again, which leaves one endAudio and two changes: on, then off.
    d.stop();
    EXPECT_EQ(recogniser->ended, 1);
    EXPECT_EQ(listening.size(), 2);
}
