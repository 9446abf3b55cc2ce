#include "core/Shortcut.h"

#include <gtest/gtest.h>

using namespace KeyCodes;

TEST(Shortcut, ParsesDisplayTexts) {
    struct Case {
        const char* text;
        quint16 code;
        quint32 flags;
        const char* display; // the canonical text it displays as
    };
    const Case cases[] = {
        {"⌃⌥N", 45, Control | Option, "⌃⌥N"},
        {"⌥Space", 49, Option, "⌥Space"},
        {"⌘⇧V", 9, Command | Shift, "⇧⌘V"},
        {"⇧⌘V", 9, Command | Shift, "⇧⌘V"},
        {"⌘⌃⌥⇧F12", 111, Control | Option | Shift | Command, "⌃⌥⇧⌘F12"},
        {"⌃⌃K", 40, Control, "⌃K"},
        {"⌃⌥⌘←", 123, Control | Option | Command, "⌃⌥⌘←"},
        {"⌃⌥⌘Return", 36, Control | Option | Command, "⌃⌥⌘Return"},
        {"Space", 49, 0, "Space"},
        {"⌥\\", 42, Option, "⌥\\"},
        {"⌃`", 50, Control, "⌃`"},
    };
    for (const Case& c : cases) {
        const std::optional<Shortcut> s = Shortcut::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->keyCode, c.code) << c.text;
        EXPECT_EQ(s->flags, c.flags) << c.text;
        EXPECT_EQ(s->display(), QString::fromUtf8(c.display)) << c.text;
    }
    EXPECT_EQ(Shortcut::parse("⌘⇧V"), Shortcut::parse("⇧⌘V"));
}

TEST(Shortcut, RejectsTextsThatNameNoKey) {
    for (const char* text : {"nonsense", "", "⌘", "⌘v", "⌃⌥n", "⌃⌥ N", "N⌃", "⌃⌥Esc", "space", "⌃⌥F13", "⌃+N"})
        EXPECT_FALSE(Shortcut::parse(QString::fromUtf8(text))) << text;
}

TEST(Shortcut, EveryKeyWithEveryModifierSetRoundTrips) {
    ASSERT_EQ(Shortcut::names().size(), 67);
    const quint32 all[] = {Control, Option, Shift, Command};
    for (auto it = Shortcut::names().cbegin(); it != Shortcut::names().cend(); ++it) {
        for (int mask = 0; mask < 16; ++mask) {
            quint32 flags = 0;
            for (int b = 0; b < 4; ++b)
                if (mask & (1 << b)) flags |= all[b];
            const Shortcut s{it.key(), flags};
            const std::optional<Shortcut> back = Shortcut::parse(s.display());
            ASSERT_TRUE(back) << s.display().toStdString();
            EXPECT_EQ(*back, s) << s.display().toStdString();
        }
    }
}

TEST(Shortcut, DisplayOfAKeyWithoutNameAndForeignFlagBits) {
    EXPECT_EQ((Shortcut{53, Control | Option}.display()), QString::fromUtf8("⌃⌥?"));
    // Caps Lock's bit and others in the flag word do not show.
    EXPECT_EQ((Shortcut{45, Command | 0x10000 | 0x800000}.display()), QString::fromUtf8("⌘N"));
}

TEST(Shortcut, CarbonModifierMask) {
    EXPECT_EQ(Shortcut::parse("⌥Space")->carbonModifiers(), 0x800u);
    EXPECT_EQ(Shortcut::parse("⌃⌥N")->carbonModifiers(), 0x1800u);
    EXPECT_EQ(Shortcut::parse("⌃⌥⇧⌘A")->carbonModifiers(), 0x1b00u);
    EXPECT_EQ(Shortcut::parse("A")->carbonModifiers(), 0u);
}

#include "settings/SettingsData.h"

TEST(Shortcut, EveryRegisteredShortcutDefaultIsEmptyOrItsOwnDisplayText) {
    const QVariantMap defaults = settingDefaultsFromTable();
    int withCombination = 0;
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (!it.key().startsWith("shortcut.")) continue;
        const QString text = it.value().toString();
        if (text.isEmpty()) continue;
        ++withCombination;
        const std::optional<Shortcut> s = Shortcut::parse(text);
        ASSERT_TRUE(s) << it.key().toStdString();
        EXPECT_EQ(s->display(), text) << it.key().toStdString();
    }
    EXPECT_EQ(withCombination, 8); // open, hide, palette, launcher wheel, clipboard and the three snaps
}
