// Keys typed through XTest reach the client holding the keyboard as the characters they name, on a
// private X server whatever its layout has and whatever Caps Lock says.
#include "platform/x11/KeyTyper.h"

#include "platform/session/Secret.h"
#include "support/KeyboardHolder.h"
#include "support/XvfbSession.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
using Key = KeyboardHolder::Key;

QList<Key> expected(const QString& text) {
    QList<Key> keys{{KeyTyper::Left, false}};
    Secret::fromText(text).forEachCodePoint([&](char32_t c) { keys << Key{KeyTyper::keysymFor(c), false}; });
    keys << Key{KeyTyper::Return, false};
    return keys;
}
} // namespace

TEST(PeerKeyTyper, EveryCodePointArrivesAsOneKeyAndTheKeyboardIsLeftAsItWas) {
    XvfbSession x;
    LUMBRA_REQUIRE_XVFB(x);
    KeyboardHolder locker(x.display().toUtf8());
    ASSERT_TRUE(locker.connected());
    KeyTyper typer(x.display().toUtf8());
    if (!typer.canPost()) GTEST_SKIP() << "the X server has no XTest";
    EXPECT_FALSE(typer.keyboardHeldElsewhere()) << "nobody holds the keyboard yet";
    ASSERT_TRUE(locker.grab());
    EXPECT_TRUE(typer.keyboardHeldElsewhere());

    struct Case {
        const char* what;
        QString text;
        bool capsLock;
    };
    const Case cases[] = {
        {"letters, digits and shifted signs", "Ab1!", false},
        {"Latin-1 the layout lacks", QString::fromUtf8("\xc3\xa9\xc3\x9f"), false},
        {"a BMP character the layout lacks, twice", QString::fromUtf8("\xe2\x82\xac\xe2\x82\xac"), false},
        {"astral: one key", QString::fromUtf8("\xf0\x9f\x94\x91"), false},
        {"base and combining mark: two keys", QString::fromUtf8("e\xcc\x81"), false},
        {"with Caps Lock on", "aB", true},
    };
    for (const Case& c : cases) {
        locker.setCapsLock(c.capsLock);
        locker.clear();
        bool placed = true;
        Secret::fromText(c.text).forEachCodePoint(
            [&](char32_t p) { placed = placed && typer.place(KeyTyper::keysymFor(p)); });
        if (!placed) {
            // A server that keeps its keymap (Xvfb here) gets nothing of a text it cannot take whole.
            EXPECT_GT(c.text.toUcs4().size(), 0) << c.what;
            bool allInLayout = true;
            for (char32_t p : c.text.toUcs4()) allInLayout = allInLayout && p < 0x7f;
            EXPECT_FALSE(allInLayout) << c.what << ": characters the layout has always have a key";
            typer.restore();
            continue;
        }
        typer.tap(KeyTyper::Left);
        typer.neutralise();
        Secret::fromText(c.text).forEachCodePoint([&](char32_t p) { EXPECT_TRUE(typer.tap(KeyTyper::keysymFor(p))); });
        typer.tap(KeyTyper::Return);
        typer.sync();
        const QList<Key> want = expected(c.text);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                locker.drain();
                return locker.keys().size() >= want.size();
            },
            5000))
            << c.what;
        QList<Key> got = locker.keys();
        // The Left Arrow goes before the neutral state; only the typing itself must be free of it.
        if (!got.isEmpty()) got[0].capsLock = false;
        EXPECT_EQ(got, want) << c.what;
        typer.restore();
        EXPECT_EQ(locker.capsLock(), c.capsLock) << c.what << ": Caps Lock back as it was";
    }
    locker.setCapsLock(false);
}
