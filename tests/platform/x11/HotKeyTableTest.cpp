#include "platform/x11/HotKeyTable.h"
#include "platform/x11/KeyCodes.h"

#include <gtest/gtest.h>

using namespace KeyCodes;

namespace {
constexpr quint8 kN = 57;
constexpr quint8 kK = 45;

HotKeyTable table() {
    HotKeyTable t;
    t.setLockMask(XLock | XMod2);
    EXPECT_TRUE(t.add(1, kN, XControl | XMod1));
    EXPECT_TRUE(t.add(2, kK, XControl | XMod1));
    return t;
}
} // namespace

TEST(HotKeyTable, FourLockVariantsOfACombination) {
    HotKeyTable t;
    t.setLockMask(XLock | XMod2);
    const QList<quint16> v = t.variants(XControl);
    EXPECT_EQ(v, (QList<quint16>{XControl, XControl | XLock, XControl | XMod2, XControl | XLock | XMod2}));
}

TEST(HotKeyTable, PressesMatchWhateverTheLockKeysAndPointerButtons) {
    struct Case {
        quint16 state;
        std::optional<quint32> id;
    };
    const Case cases[] = {
        {XControl | XMod1, 1},
        {XControl | XMod1 | XLock, 1},
        {XControl | XMod1 | XMod2, 1},
        {XControl | XMod1 | XLock | XMod2 | 0x100 /* button 1 held */, 1},
        {XControl, std::nullopt},
        {XControl | XMod1 | XShift, std::nullopt},
        {XControl | XMod1 | XMod4, std::nullopt},
    };
    for (const Case& c : cases) {
        HotKeyTable t = table();
        EXPECT_EQ(t.press(kN, c.state), c.id) << std::hex << c.state;
    }
}

TEST(HotKeyTable, HeldKeyFiresOnceUntilReleased) {
    HotKeyTable t = table();
    EXPECT_EQ(t.press(kN, XControl | XMod1), 1u);
    EXPECT_EQ(t.press(kN, XControl | XMod1), std::nullopt) << "auto-repeat";
    EXPECT_EQ(t.press(kK, XControl | XMod1), 2u) << "another key is its own";
    t.release(kN);
    EXPECT_EQ(t.press(kN, XControl | XMod1), 1u);
}

TEST(HotKeyTable, OneCombinationHasOneIdAndClearForgetsAll) {
    HotKeyTable t = table();
    EXPECT_FALSE(t.add(3, kN, XControl | XMod1));
    EXPECT_TRUE(t.add(3, kN, XControl));
    EXPECT_EQ(t.grabs().size(), 3);
    t.press(kN, XControl);
    t.clear();
    EXPECT_TRUE(t.grabs().isEmpty());
    EXPECT_FALSE(t.isDown(kN));
    EXPECT_EQ(t.press(kN, XControl | XMod1), std::nullopt);
}
