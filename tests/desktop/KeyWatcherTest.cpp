// The key watcher: what one key press counts, plays and shows, and the raw key feed's repeat and
// modifier rules.
#include "desktop/KeyWatcher.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/KeyMonitor.h"
#include "platform/x11/KeyTyper.h"
#include "support/OffMain.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Recorder {
    bool locked = false;
    int counted = 0;
    QList<quint16> clicks;
    QStringList huds;

    KeyWatcher::Sinks sinks() {
        return {[this] { return locked; }, [this] { ++counted; }, [this](quint16 c) { clicks << c; },
                [this](const QString& t) { huds << t; }};
    }
};

constexpr quint16 kA = 0, kC = 8;
using namespace KeyCodes;

} // namespace

TEST(KeyWatcherHandle, CountsPlaysAndShows) {
    struct Case {
        const char* name;
        quint16 code;
        quint32 flags;
        bool repeat;
        bool shortcutsOnly;
        bool locked;
        int counted;
        int clicks;
        const char* hud; // nullptr: none
    } cases[] = {
        {"plain A, shortcuts only", kA, 0, false, true, false, 1, 1, nullptr},
        {"Shift+A, shortcuts only", kA, Shift, false, true, false, 1, 1, nullptr},
        {"Super+C", kC, Command, false, true, false, 1, 1, "Super+C"},
        {"Ctrl+Shift+A", kA, Control | Shift, false, true, false, 1, 1, "Ctrl+Shift+A"},
        {"Alt+C", kC, Option, false, true, false, 1, 1, "Alt+C"},
        {"plain A, every key", kA, 0, false, false, false, 1, 1, "A"},
        {"a repeat shows but is not counted or played", kC, Command, true, true, false, 0, 0, "Super+C"},
        {"locked: nothing", kC, Command, false, true, true, 0, 0, nullptr},
        {"locked repeat: nothing", kA, 0, true, false, true, 0, 0, nullptr},
        {"a key without a name counts and plays", 0xFFFF, Command, false, false, false, 1, 1, nullptr},
        {"unknown flag bits are dropped", kC, Command | 0x800000, false, true, false, 1, 1, "Super+C"},
    };
    for (const Case& c : cases) {
        Defaults d{QString()};
        d.set("hud.keystroke", true);
        d.set("typingSounds.enabled", true);
        d.set("hud.keystrokeShortcutsOnly", c.shortcutsOnly);
        Recorder r;
        r.locked = c.locked;
        KeyWatcher::handle(c.code, c.flags, c.repeat, d, r.sinks());
        EXPECT_EQ(r.counted, c.counted) << c.name;
        EXPECT_EQ(r.clicks.size(), c.clicks) << c.name;
        EXPECT_EQ(r.huds, c.hud ? QStringList{QString::fromUtf8(c.hud)} : QStringList{}) << c.name;
    }
}

TEST(KeyWatcherHandle, EachFeatureFollowsItsSetting) {
    Defaults d{QString()};
    Recorder r;
    // Only counting: no sound, no HUD.
    KeyWatcher::handle(kC, Command, false, d, r.sinks());
    EXPECT_EQ(r.counted, 1);
    EXPECT_TRUE(r.clicks.isEmpty());
    EXPECT_TRUE(r.huds.isEmpty());
    d.set("typingSounds.enabled", true);
    KeyWatcher::handle(49, 0, false, d, r.sinks());
    EXPECT_EQ(r.clicks, QList<quint16>{49});
}

TEST(KeyMonitorFeed, RepeatsAndModifiersFromTheKeysHeld) {
    KeyMonitor m;
    std::array<quint32, 256> keysyms{};
    keysyms[38] = 'a';
    keysyms[54] = 'c';
    keysyms[50] = 0xffe1;  // Shift_L
    keysyms[133] = 0xffeb; // Super_L
    keysyms[37] = 0xffe3;  // Control_L
    keysyms[200] = 0;      // a key without a keysym: no code of ours
    m.setKeysyms(keysyms);
    QSignalSpy spy(&m, &KeyMonitor::pressed);

    m.press(133); // a modifier alone says nothing
    m.press(54);
    m.release(54);
    m.release(133);
    m.press(38);
    m.press(38); // held: the second press repeats
    m.release(38);
    m.press(37);
    m.press(50);
    m.press(38);
    m.release(38);
    m.release(50);
    m.release(37);
    m.press(200);
    ASSERT_TRUE(settleQueued());
    ASSERT_EQ(spy.size(), 5);
    const auto at = [&spy](int i) {
        return std::tuple(spy[i][0].value<quint16>(), spy[i][1].value<quint32>(), spy[i][2].toBool());
    };
    EXPECT_EQ(at(0), std::tuple(quint16(8), Command, false));
    EXPECT_EQ(at(1), std::tuple(quint16(0), quint32(0), false));
    EXPECT_EQ(at(2), std::tuple(quint16(0), quint32(0), true));
    EXPECT_EQ(at(3), std::tuple(quint16(0), Control | Shift, false));
    EXPECT_EQ(at(4), std::tuple(quint16(0xFFFF), quint32(0), false));
}

TEST(KeyMonitorFeed, WithoutX11ItSaysWhy) {
    KeyMonitor m;
    QString why;
    EXPECT_FALSE(m.start(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(m.running());
}

TEST(KeyWatcherSync, WithoutTheKeyFeedItSaysWhatItNeeds) {
    Defaults& d = Defaults::shared();
    NotchModel::shared().setHUD(std::nullopt);
    KeyWatcher::sync();
    EXPECT_FALSE(NotchModel::shared().hud().has_value()) << "nothing wanted, nothing said";

    d.set("hud.keystroke", true);
    KeyWatcher::sync();
    EXPECT_FALSE(KeyWatcher::running());
    const auto& hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud.has_value());
    EXPECT_EQ(hud->icon, "hand.raised.fill");
    EXPECT_EQ(hud->text, "Needs Input Monitoring — see Settings › Permissions");
    EXPECT_TRUE(bool(hud->action));
    d.set("hud.keystroke", false);
    NotchModel::shared().setHUD(std::nullopt);
}

TEST(KeyWatcherSinks, TheUnlockTypingIsSecureInput) {
    // The password's keys must reach neither the HUD, the sounds nor the count.
    const KeyWatcher::Sinks sinks = KeyWatcher::systemSinks();
    ASSERT_TRUE(sinks.secure);
    const bool lockedNow = sinks.secure();
    KeyTyper::setTyping(true);
    EXPECT_TRUE(sinks.secure());
    KeyTyper::setTyping(false);
    EXPECT_EQ(sinks.secure(), lockedNow);
}
