// The menu-bar hider's controller against a status bar that records what it is asked, on virtual
// time; and the Linux tray, which cannot hide anything, so nothing is created.
#include "desktop/MenuBarHider.h"
#include "platform/files/Defaults.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

using Item = HiderStatusBar::Item;

// Keeps two kinds of record: created and removed are histories that grow in call order, while
// lengths holds just the items now present. The other fields are inputs that a test changes by
// hand, and the stored callbacks let it play the pointer and the keyboard.
class FakeBar : public HiderStatusBar {
public:
    bool resizableItems() const override { return true; }
    void create(Item item, std::optional<double> length) override {
        created << item;
        // An item created without a length is entered as -1, so it still counts as present.
        lengths[item] = length.value_or(-1);
    }
    void remove(Item item) override {
        removed << item;
        // Dropping the entry keeps the keys equal to the items present, which is why an empty map
        // later proves that nothing is left.
        lengths.remove(item);
    }
    void setLength(Item item, double length) override { lengths[item] = length; }
    void setArrow(const QString& symbol, const QString& description) override {
        arrow = symbol;
        arrowText = description;
    }
    std::optional<QRectF> arrowFrame() const override { return frame; }
    void watchPointer(std::function<void(QPointF)> moved) override { pointer = std::move(moved); }
    // An emptied std::function tests false, and that is how the tests see that the watching has
    // ended.
    void unwatchPointer() override { pointer = {}; }
    void watchModifiers(std::function<void(int)> changed) override { keys = std::move(changed); }
    void unwatchModifiers() override { keys = {}; }
    int heldModifiers() const override { return held; }
    bool trusted() const override { return isTrusted; }

    QList<Item> created, removed;
    QMap<Item, double> lengths;
    QString arrow, arrowText;
    // Spans x 1000 to 1020 and y 0 to 24; the hover check is worked out from these numbers.
    std::optional<QRectF> frame = QRectF(1000, 0, 20, 24);
    std::function<void(QPointF)> pointer;
    std::function<void(int)> keys;
    int held = 0;
    bool isTrusted = true;
};

// Plain ints, so that several keys can be joined with | into the mask that the keys callback
// takes.
constexpr int Option = int(HiderModifier::Option);
constexpr int Command = int(HiderModifier::Command);
constexpr int Shift = int(HiderModifier::Shift);

// Member order matters: the clock, the settings and the bar are built before the hider that uses
// them, and are destroyed after it.
struct MenuBarHiderTest : ::testing::Test {
    ScopedManualClock time;
    Defaults d{QString{}};
    FakeBar bar;
    MenuBarHider hider{bar, d};
    // Writes the four settings before a single sync(), so the hider meets them together. The
    // defaults mean no timed re-hide, no always-hidden section and no hover.
    void on(double rehide = 0, bool always = false, const QString& hover = "Off") {
        d.set("menubar.hider", true);
        d.set("menubar.rehide", rehide);
        d.set("menubar.alwaysHidden", always);
        d.set("menubar.revealOnHover", hover);
        hider.sync();
    }
};

} // namespace

TEST_F(MenuBarHiderTest, TurningOnCreatesTheArrowAndDividerExpanded) {
    on();
    EXPECT_EQ(bar.created, (QList<Item>{Item::Arrow, Item::Divider}));
    EXPECT_FALSE(hider.collapsed());
    // The divider is 12 long when expanded and 10000 when collapsed, so its length tells the state
    // as well as collapsed() does.
    EXPECT_EQ(bar.lengths[Item::Divider], 12);
    EXPECT_EQ(bar.arrow, "chevron.right");
    EXPECT_EQ(bar.arrowText, "Hide menu bar icons");
    EXPECT_TRUE(hider.keysWatched());
    EXPECT_FALSE(hider.hoverWatched());
    // With unchanged settings a second sync must create nothing; otherwise the history would hold
    // more than two entries.
    hider.sync(); // nothing twice
    EXPECT_EQ(bar.created.size(), 2);
}

TEST_F(MenuBarHiderTest, ReHideZeroKeepsIconsShownAndFiveCollapsesAgain) {
    on(0);
    hider.click();
    EXPECT_TRUE(hider.collapsed());
    EXPECT_EQ(bar.lengths[Item::Divider], 10000);
    EXPECT_EQ(bar.arrow, "chevron.left");
    hider.click();
    EXPECT_FALSE(hider.collapsed());
    // An hour of virtual time passes without a collapse, so zero means no re-hide at all rather
    // than an immediate one.
    time.clock.advance(3600);
    EXPECT_FALSE(hider.collapsed());

    // No sync() follows, so the new delay has to be picked up by the click that expands.
    d.set("menubar.rehide", 5);
    hider.click(); // collapse
    hider.click(); // expand: re-hide due in 5 s
    time.clock.advance(4.9);
    EXPECT_FALSE(hider.collapsed());
    // 4.9 + 0.2 = 5.1 s, just past the 5 s delay.
    time.clock.advance(0.2);
    EXPECT_TRUE(hider.collapsed());

    // A click that collapses before then cancels the pending re-hide.
    hider.click();
    // Take the expansion as 0 s: the collapse and the next expansion come at 2 s, and the check at
    // 6 s. The first re-hide would have fired at 5 s, while the second is due at 7 s.
    time.clock.advance(2);
    hider.click();
    EXPECT_TRUE(hider.collapsed());
    hider.click();
    time.clock.advance(4);
    EXPECT_FALSE(hider.collapsed()); // the first one, cancelled, did not fire at 5 s from it
    // One timer is left, the one from the latest expansion; a cancelled re-hide must not linger in
    // the clock.
    EXPECT_EQ(time.clock.pending(), 1);

    // Hover near the arrow expands too, and re-hides 5 s later.
    d.set("menubar.revealOnHover", "Arrow");
    hider.sync();
    ASSERT_TRUE(bar.pointer);
    // 4 + 1.5 = 5.5 s since the last expansion, so the pending re-hide fires and the hover part
    // starts collapsed.
    time.clock.advance(1.5);
    EXPECT_TRUE(hider.collapsed());
    bar.pointer({900, 10});
    EXPECT_TRUE(hider.collapsed());
    // The grown frame runs from 996 to 1024 and from -4 to 28. The point is outside the bare frame
    // on both axes, so it counts through the margin alone.
    bar.pointer({997, 26}); // inside the arrow's frame grown by 4
    EXPECT_FALSE(hider.collapsed());
    time.clock.advance(5.1);
    EXPECT_TRUE(hider.collapsed());
}

TEST_F(MenuBarHiderTest, TheRevealKeyAloneShowsAllAndASecondModifierCollapses) {
    on(0, true);
    EXPECT_EQ(bar.lengths[Item::Always], 10000);
    // Calling an empty std::function throws, so the test stops here if the keys are not being
    // watched.
    ASSERT_TRUE(bar.keys);
    bar.keys(Option);
    EXPECT_TRUE(hider.revealedAll());
    EXPECT_FALSE(hider.collapsed());
    EXPECT_EQ(bar.lengths[Item::Always], 12);
    // The mask has to be the reveal key and nothing else. Adding Shift ends the reveal and
    // collapses, instead of going back to the earlier state.
    bar.keys(Option | Shift);
    EXPECT_FALSE(hider.revealedAll());
    EXPECT_TRUE(hider.collapsed()); // even though it was expanded before the key went down
    EXPECT_EQ(bar.lengths[Item::Always], 10000);

    // The callback looks the reveal key up when the keys change, so the new choice works without a
    // sync().
    d.set("menubar.revealKey", "⌘ Command");
    bar.keys(Option);
    EXPECT_FALSE(hider.revealedAll());
    bar.keys(Command);
    EXPECT_TRUE(hider.revealedAll());
    bar.keys(0); // released
    EXPECT_TRUE(hider.collapsed());

    // Trust is asked for when the keys change: the callback is still installed, yet the same
    // Command press now reveals nothing.
    bar.isTrusted = false;
    bar.keys(Command);
    EXPECT_FALSE(hider.revealedAll());
}

TEST_F(MenuBarHiderTest, OptionClickRevealsTheAlwaysHiddenSectionOnlyWhenThereIsOne) {
    on(0, false);
    // A click reads the keys through heldModifiers(), not through the watcher, so setting the
    // field is enough.
    bar.held = Option;
    hider.click(); // no always-hidden item: a plain click
    EXPECT_TRUE(hider.collapsed());
    EXPECT_FALSE(hider.revealedAll());

    d.set("menubar.alwaysHidden", true);
    // The plain click above left the hider collapsed. This sync adds the second divider, which
    // gives the next click, with Option still held, something to reveal.
    hider.sync();
    hider.click();
    EXPECT_TRUE(hider.revealedAll());
    EXPECT_FALSE(hider.collapsed());
    EXPECT_EQ(bar.lengths[Item::Always], 12);

    // Turning the section off while revealed removes the second divider.
    d.set("menubar.alwaysHidden", false);
    hider.sync();
    // The arrow and the first divider must stay, so the removal history holds a single entry.
    EXPECT_EQ(bar.removed, QList<Item>{Item::Always});
    EXPECT_FALSE(hider.hasAlways());
}

TEST_F(MenuBarHiderTest, TurningOffRemovesEverythingAndOnAgainStartsExpanded) {
    on(0, true, "Both");
    hider.click();
    EXPECT_TRUE(hider.collapsed());
    d.set("menubar.hider", false);
    hider.sync();
    // Compared as a list, so the order of removal counts too.
    EXPECT_EQ(bar.removed, (QList<Item>{Item::Arrow, Item::Divider, Item::Always}));
    EXPECT_TRUE(bar.lengths.isEmpty());
    EXPECT_FALSE(bar.pointer);
    EXPECT_FALSE(bar.keys);
    EXPECT_FALSE(hider.hoverWatched() || hider.keysWatched());
    d.set("menubar.hider", true);
    hider.sync();
    EXPECT_TRUE(hider.hasArrow() && hider.hasDivider() && hider.hasAlways());
    // It was collapsed when it was turned off, and that state must not carry over to the next
    // start.
    EXPECT_FALSE(hider.collapsed());
    EXPECT_EQ(bar.lengths[Item::Divider], 12);
}

TEST(MenuBarHiderLinux, TheSharedHiderCreatesNothingOnATray) {
    // The shared hider reads the process-wide settings, so they are saved here and put back at the
    // end. The checks between are EXPECTs, which do not return early and skip the restore.
    const QVariantMap stored = Defaults::shared().snapshot();
    Defaults::shared().set("menubar.hider", true);
    Defaults::shared().set("menubar.revealOnHover", "Both");
    MenuBarHider::shared().sync();
    EXPECT_FALSE(MenuBarHider::shared().hasArrow());
    EXPECT_FALSE(MenuBarHider::shared().hasDivider());
    EXPECT_FALSE(MenuBarHider::shared().hoverWatched());
    EXPECT_FALSE(MenuBarHider::shared().keysWatched());
    Defaults::shared().restore(stored);
}
