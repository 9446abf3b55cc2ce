#include "platform/x11/KeyCodes.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(KeyCodes, KnownCodesAndTheirX11AndQtKeys) {
    struct Case {
        quint16 code;
        quint32 keysym;
        int qtKey;
        bool keypad;
    };
    const Case cases[] = {
        {45, 'n', Qt::Key_N, false},       {53, 0xff1b, Qt::Key_Escape, false},    {36, 0xff0d, Qt::Key_Return, false},
        {76, 0xff8d, Qt::Key_Enter, true}, {123, 0xff51, Qt::Key_Left, false},     {124, 0xff53, Qt::Key_Right, false},
        {49, ' ', Qt::Key_Space, false},   {51, 0xff08, Qt::Key_Backspace, false}, {117, 0xffff, Qt::Key_Delete, false},
        {122, 0xffbe, Qt::Key_F1, false},  {111, 0xffc9, Qt::Key_F12, false},      {29, '0', Qt::Key_0, false},
        {82, 0xffb0, Qt::Key_0, true},     {50, '`', Qt::Key_QuoteLeft, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodes::keysym(c.code), c.keysym) << c.code;
        EXPECT_EQ(KeyCodes::fromKeysym(c.keysym), c.code) << c.code;
        EXPECT_EQ(KeyCodes::qtKey(c.code), c.qtKey) << c.code;
        EXPECT_EQ(KeyCodes::fromQtKey(c.qtKey, c.keypad), c.code) << c.code;
    }
    // The main-block digit and the keypad digit share a Qt key; only the keypad flag tells them apart.
    EXPECT_NE(KeyCodes::fromQtKey(Qt::Key_0, false), KeyCodes::fromQtKey(Qt::Key_0, true));
    EXPECT_EQ(KeyCodes::fromKeysym('N'), quint16(45)) << "a shifted letter is still its key";
    EXPECT_FALSE(KeyCodes::byCode(10));
    EXPECT_FALSE(KeyCodes::fromKeysym(0x12345));
}

TEST(KeyCodes, EveryKeyIsOneRowAndMapsBackToItself) {
    QSet<quint16> codes;
    for (const KeyCodes::Key& k : KeyCodes::all()) {
        EXPECT_FALSE(codes.contains(k.code)) << "duplicate code " << k.code;
        codes.insert(k.code);
        // A keysym or Qt key shared by two rows would make a key event ambiguous.
        EXPECT_EQ(KeyCodes::fromKeysym(k.keysym), k.code) << k.code;
        if (k.qtKey != 0) { EXPECT_EQ(KeyCodes::fromQtKey(k.qtKey, k.keypad), k.code) << k.code; }
    }
}

TEST(KeyCodes, ModifierFlagsToX11AndQt) {
    using namespace KeyCodes;
    EXPECT_EQ(grabModifiers(Control | Option), XControl | XMod1);
    EXPECT_EQ(grabModifiers(Shift | Command), XShift | XMod4);
    EXPECT_EQ(grabModifiers(0), 0);
    EXPECT_EQ(flagsFromGrabModifiers(XControl | XMod1 | XLock | XMod2), Control | Option);
    EXPECT_EQ(fromQtModifiers(Qt::ControlModifier | Qt::MetaModifier), Control | Command);
    EXPECT_EQ(fromQtModifiers(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier), Option | Shift);
}
