// The tap key that toggles dictation: the choice of key, the session's key listener feeding it
// (driven by its own event feed, and by real key events on an X server), and what is said when
// the key cannot be heard.
#include "tools/Dictation.h"

#include "core/NotchModel.h"
#include "platform/x11/KeyMonitor.h"
#include "support/OffMain.h"
#include "support/X11Input.h"
#include "support/XvfbSession.h"

#include <QStandardPaths>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr quint32 kCtrlL = 0xffe3, kCtrlR = 0xffe4, kAltR = 0xffea, kAltGr = 0xfe03;

// Keycodes of a small keyboard: 37 left Ctrl, 105 right Ctrl, 38 "a", and 250 Fn when it has one.
std::array<quint32, 256> keyboard(bool withFn) {
    std::array<quint32, 256> k{};
    k[37] = kCtrlL;
    k[105] = kCtrlR;
    k[38] = 'a';
    if (withFn) k[250] = Dictation::kFnKeysym;
    return k;
}

// Dictation whose every toggle is counted: speech is "not authorised", so toggling only asks.
struct Tapped {
    int toggles = 0;
    std::shared_ptr<KeyMonitor> keys = std::make_shared<KeyMonitor>();
    QString why;
    bool listener = true;
    std::unique_ptr<Dictation> dictation;
    Tapped() {
        Dictation::Sources s;
        s.authorised = [this] {
            ++toggles;
            return false;
        };
        s.keys = [this](QString* reason) -> std::shared_ptr<KeyMonitor> {
            if (listener) return keys;
            *reason = "the X server has no XInput 2";
            return nullptr;
        };
        dictation = std::make_unique<Dictation>(s);
    }
    // One press and release, the given milliseconds apart on the server's clock.
    void tap(quint8 keycode, quint32 heldMs, quint32 at = 10000) {
        keys->press(keycode, at);
        keys->release(keycode, at + heldMs);
        ASSERT_TRUE(settleQueued());
    }
};

} // namespace

TEST(DictationTap, TheChoiceNamesTheKeys) {
    struct Case {
        const char* choice;
        bool fn;
        QList<quint32> keys;
    } cases[] = {
        {"Automatic", true, {Dictation::kFnKeysym}},
        {"Automatic", false, {kCtrlR}},
        {"Fn", false, {Dictation::kFnKeysym}},
        {"Right Ctrl", true, {kCtrlR}},
        {"Right Alt", true, {kAltR, kAltGr}},
        {"Ctrl", false, {kCtrlL, kCtrlR}},
        {"nonsense", false, {kCtrlR}},
    };
    for (const Case& c : cases) EXPECT_EQ(Dictation::tapKeysyms(c.choice, c.fn), c.keys) << c.choice << c.fn;
    EXPECT_EQ(Dictation::tapChoices().first(), "Automatic");
    for (const QString& choice : Dictation::tapChoices()) EXPECT_FALSE(Dictation::tapKeysyms(choice, false).isEmpty());
}

TEST(DictationTap, AQuickTapOfTheChosenKeyAloneToggles) {
    for (const bool withFn : {true, false}) {
        SCOPED_TRACE(withFn);
        Tapped t;
        t.keys->setKeysyms(keyboard(withFn));
        t.dictation->syncTap(true, "Automatic");
        const quint8 chosen = withFn ? 250 : 105;
        EXPECT_EQ(t.dictation->tapKeys(), QList<quint32>{withFn ? Dictation::kFnKeysym : kCtrlR});
        t.tap(chosen, 300);
        EXPECT_EQ(t.toggles, 1);
        t.tap(chosen, 500); // held
        EXPECT_EQ(t.toggles, 1);
        t.keys->press(chosen, 20000); // with another key between
        t.keys->press(38, 20050);
        t.keys->release(38, 20060);
        t.keys->release(chosen, 20100);
        ASSERT_TRUE(settleQueued());
        EXPECT_EQ(t.toggles, 1);
        t.tap(37, 100); // not the chosen key
        EXPECT_EQ(t.toggles, 1);
        // Off: nothing listens, and the listener is let go.
        t.dictation->syncTap(false, "Automatic");
        EXPECT_TRUE(t.dictation->tapKeys().isEmpty());
        t.tap(chosen, 100);
        EXPECT_EQ(t.toggles, 1);
        EXPECT_EQ(t.keys.use_count(), 1);
    }
}

TEST(DictationTap, AKeyThatCannotBeHeardIsSaidOnce) {
    NotchModel& island = NotchModel::shared();
    {
        Tapped t;
        t.keys->setKeysyms(keyboard(false));
        island.setHUD(std::nullopt);
        t.dictation->syncTap(true, "Fn");
        ASSERT_TRUE(island.hud());
        EXPECT_EQ(island.hud()->text.value_or(""),
                  "This keyboard doesn't send Fn to the desktop — choose another tap key in Settings");
        island.setHUD(std::nullopt);
        t.dictation->syncTap(true, "Fn"); // every settings pass syncs: said once only
        EXPECT_FALSE(island.hud());
        t.dictation->syncTap(true, "Right Ctrl");
        EXPECT_FALSE(island.hud());
        t.tap(105, 100);
        EXPECT_EQ(t.toggles, 1);
    }
    {
        Tapped t;
        t.listener = false;
        island.setHUD(std::nullopt);
        t.dictation->syncTap(true, "Automatic");
        ASSERT_TRUE(island.hud());
        EXPECT_EQ(island.hud()->text.value_or(""),
                  "Press to dictate can't hear the keyboard: the X server has no XInput 2");
        EXPECT_TRUE(t.dictation->tapKeys().isEmpty());
    }
}

TEST(DictationTapX11, RealKeysOfTheServerToggle) { LUMBRA_RUN_IN_X11_CHILD("DictationTapX11.DISABLED_InsideX"); }

TEST(DictationTapX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (QStandardPaths::findExecutable("xmodmap").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty()) {
        std::printf("LUMBRA-SKIP: xmodmap or xdotool is not installed\n");
        return;
    }
    // A keyboard that sends Fn: a spare keycode given the Fn keysym before the listener starts.
    ASSERT_TRUE(runX11Tool("xmodmap", {"-e", "keycode 250 = XF86Fn"}));
    int toggles = 0;
    Dictation::Sources s;
    s.authorised = [&toggles] {
        ++toggles;
        return false;
    };
    s.keys = [](QString* why) { return KeyMonitor::shared(why); };
    Dictation dictation(s);
    dictation.syncTap(true, "Automatic");
    ASSERT_EQ(dictation.tapKeys(), QList<quint32>{Dictation::kFnKeysym}) << "the listener sees the keyboard's Fn";

    ASSERT_TRUE(tapKeycode(250));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggles == 1; }, 10000));
    // Fn with a letter typed while it is down is a chord, not a tap.
    ASSERT_TRUE(runX11Tool("xdotool", {"keydown", "XF86Fn", "key", "a", "keyup", "XF86Fn"}));
    // The right Ctrl key once chosen, tapped through the ordinary key path.
    dictation.syncTap(true, "Right Ctrl");
    ASSERT_TRUE(tapKeycode(105));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggles >= 2; }, 10000));
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(toggles, 2) << "the chord counted";
}
