// The saver's view inside the locker's window: the same pill and cards as the overlay, placed as
// the overlay places them, only on the monitor of the notch screen, and back to black without a
// feed. The feed's settings stay in the store's throw-away layer.
#include "lockscreen/LockSaverView.h"

#include "lockscreen/LockCards.h"
#include "lockscreen/LockPill.h"
#include "platform/files/Defaults.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {
LockFeedWire::Snapshot snapshot(bool widgets) {
    LockFeedWire::Snapshot s;
    s.reading.battery = {true, 64, false, "battery.75"};
    s.notch = {200, 32};
    s.screen = {0, 0, 1280, 800};
    s.settings = {{"lockScreen.widgets", widgets},
                  {"lockScreen.showPill", true},
                  {"lockScreen.island", true},
                  {"lockScreen.vPos", 35.0},
                  {"lockScreen.card.battery", true}};
    return s;
}
} // namespace

TEST(LockSaverView, ThePillAndTheBandWhereTheOverlayPutsThemOnTheNotchScreensMonitorOnly) {
    Defaults& d = Defaults::shared();
    d.beginOverlay();
    const auto after = qScopeGuard([&] { d.endOverlay(); });
    int rings = 0;
    LockSaverView view({}, [&](const std::array<double, 3>&, double, QWidget* parent) {
        ++rings;
        return new QWidget(parent);
    });
    view.resize(1280, 800);
    view.show();
    EXPECT_FALSE(view.pill());
    EXPECT_FALSE(view.cards()) << "black before the feed answers";

    struct Case {
        const char* what;
        QRect onRoot;
        bool widgets;
        bool pill, cards;
    };
    const Case cases[] = {
        {"the notch screen's monitor", {0, 0, 1280, 800}, true, true, true},
        {"the band switched off", {0, 0, 1280, 800}, false, true, false},
        {"another monitor", {1280, 0, 1280, 800}, true, false, false},
        {"a place not known", {}, true, true, true},
    };
    for (const Case& c : cases) {
        view.setPlace(c.onRoot);
        view.apply(snapshot(c.widgets));
        ASSERT_EQ(bool(view.pill()), c.pill) << c.what;
        ASSERT_EQ(bool(view.cards()), c.cards) << c.what;
        if (c.pill) EXPECT_EQ(view.pill()->geometry(), QRect(492, 0, 296, 32)) << c.what;
        if (c.cards) {
            // 42 % of 800 is 336, and vPos 35 adds 0.35 × (240 − 150).
            EXPECT_EQ(view.cards()->geometry(), QRect(0, 368, 1280, 150)) << c.what;
            EXPECT_TRUE(view.cards()->isVisible()) << c.what;
        }
    }
    view.clear();
    EXPECT_FALSE(view.pill());
    EXPECT_FALSE(view.cards());
    // The feed's settings lived in the throw-away layer only.
    EXPECT_TRUE(d.hasStored("lockScreen.vPos"));
    d.endOverlay();
    EXPECT_FALSE(d.hasStored("lockScreen.vPos"));
    d.beginOverlay();
}
