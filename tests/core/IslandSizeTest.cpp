// The island's size in every state, with the display and settings of the documented examples:
// notch 185 × 32, a 1512 × 982 display, "pill.heightAdjust" 0.
#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "core/HUDMetrics.h"
#include "desktop/WindowDragSnap.h"
#include "media/NowPlaying.h"
#include "notifications/BannerMirror.h"
#include "platform/files/Defaults.h"
#include "support/IslandFixture.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

using Kind = Activity::Kind;

// The model, the metrics table, make() and reset() come from IslandTest; this class adds only a
// way to put a lyric line in the sung position.
class IslandSizeTest : public IslandTest {
protected:
    // Background vocals are filled in only on request because they add a second row to the lyric
    // pill: it is 60 high without them and 74 with them.
    void lyricLine(bool backgroundVocals) {
        LyricLine line{12, "Hold on", std::nullopt, {}, {}, std::nullopt};
        if (backgroundVocals) line.background = "hold on";
        singing(line);
    }
};

// Serves only the failure messages. std::to_string writes six decimals, so a size reads as
// "197.000000 x 32.000000".
std::string text(QSizeF s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); }

} // namespace

// The idle pill is the notch plus 12, so 185 + 12 = 197, and an activity only widens it: music by
// 76 to 273, a timer by 116 to 313. A paused timer takes the same room as a running one. The
// height stays that of the notch.
TEST_F(IslandSizeTest, ClosedPillByActivity) {
    struct Case {
        const char* name;
        Busy busy;
        std::optional<Kind> activity;
        double width;
    };
    const Case cases[] = {
        {"idle", Busy::None, std::nullopt, 197},  {"music", Busy::Music, Kind::Music, 273},
        {"timer", Busy::Timer, Kind::Timer, 313}, {"paused timer", Busy::PausedTimer, Kind::Timer, 313},
        {"call", Busy::Call, Kind::Call, 325},    {"event", Busy::Event, Kind::Event, 365},
        {"rings", Busy::Rings, Kind::Rings, 257},
    };
    for (const Case& c : cases) {
        // Without the reset, the call of one row would still outrank the event and the rings of
        // the rows after it.
        reset();
        make(c.busy);
        const auto activity = model.activity();
        // Both sides are optionals, so the idle row compares "no activity" with nullopt instead of
        // dereferencing an empty result.
        EXPECT_EQ(activity ? std::optional(activity->kind) : std::nullopt, c.activity) << c.name;
        EXPECT_EQ(model.size(), QSizeF(c.width, 32)) << c.name << ": " << text(model.size());
    }
}

TEST_F(IslandSizeTest, ActivityPrecedence) {
    // Each row adds one more thing to show; the first in the order call, timer, music, event, rings wins.
    struct Case {
        QList<Busy> busy;
        Kind shown;
    };
    const Case cases[] = {
        {{Busy::Rings, Busy::Event}, Kind::Event},
        {{Busy::Rings, Busy::Event, Busy::Music}, Kind::Music},
        {{Busy::Event, Busy::Music, Busy::PausedTimer}, Kind::Timer},
        {{Busy::Music, Busy::Timer, Busy::Call}, Kind::Call},
    };
    for (const Case& c : cases) {
        reset();
        for (Busy b : c.busy) make(b);
        // ASSERT ends the test here when nothing is shown, because the next line dereferences the
        // optional.
        ASSERT_TRUE(model.activity());
        EXPECT_EQ(model.activity()->kind, c.shown);
    }
    // A HUD comes before everything, and is the HUD that was posted.
    const HUD ok = textHUD("OK", 16);
    model.flash(ok);
    ASSERT_TRUE(model.activity());
    // The whole activity is compared, not only its kind, so a HUD with another text or symbol
    // would not pass.
    EXPECT_EQ(*model.activity(), Activity::ofHUD(ok));
    // Text and icon take equal room on both sides of the notch: 197 + 2 * (16 + 44) = 317.
    EXPECT_EQ(model.size(), QSizeF(317, 32));
    // Shown whether the panel is open or not.
    model.open(Tab::Mixer);
    EXPECT_EQ(*model.activity(), Activity::ofHUD(ok));
}

// A HUD with a level has one fixed width, 365, whatever its text measures. Otherwise each side
// gets the text width plus 44, as long as the text measures at most 136: 130 gives 197 + 2 * 174 =
// 545. From 137 on, the text moves below the notch in a pill 460 wide, whose height is notch + 22
// + wrapped text. The wrapped height is rounded up (17.2 counts as 18) and limited to 52 (80
// counts as 52).
TEST_F(IslandSizeTest, HUDPills) {
    struct Case {
        const char* name;
        std::optional<QString> text;
        // The text width and, below, the wrapped height are put into the metrics table by hand, so
        // the expected sizes do not depend on the fonts installed on the machine.
        double measured;
        std::optional<double> level;
        double wrapped;
        QSizeF size;
    };
    const Case cases[] = {
        {"level", std::nullopt, 0, 0.5, 0, {365, 32}},
        {"level with a long text", QString("Volume"), 400, 0.5, 0, {365, 32}},
        {"OK", QString("OK"), 16, std::nullopt, 0, {317, 32}},
        {"icon only", std::nullopt, 0, std::nullopt, 0, {197 + 2 * 44, 32}},
        {"wide text", QString("Copied 12 items"), 130, std::nullopt, 0, {197 + 2 * 174, 32}},
        {"at the long threshold", QString("Sixteen chars..."), 136, std::nullopt, 0, {197 + 360, 32}},
        {"long, one line", QString("A longer message"), 137, std::nullopt, 17.2, {460, 32 + 22 + 18}},
        {"long, many lines", QString("A very long message"), 900, std::nullopt, 80, {460, 32 + 22 + 52}},
    };
    // No reset is needed between rows, since each flash replaces the HUD that was showing.
    for (const Case& c : cases) {
        HUD h = HUD::message("info.circle", "");
        h.text = c.text;
        h.level = c.level;
        if (c.text) {
            metrics.widths.insert(*c.text, c.measured);
            metrics.heights.insert(*c.text, c.wrapped);
        } else {
            // A HUD with no text gets the width 0 under the null string, which leaves just the
            // icon: 197 + 2 * 44.
            metrics.widths.insert(QString(), 0);
        }
        model.flash(h);
        EXPECT_EQ(model.size(), c.size) << c.name << ": " << text(model.size());
    }
}

// The long form is 460 wide or the notch plus 120, whichever is more, so that the text area stays
// wider than the notch.
TEST_F(IslandSizeTest, LongHUDOnAWideNotch) {
    model.setNotch(QSizeF(400, 32));
    model.flash(textHUD("A longer message", 137));
    EXPECT_EQ(model.size(), QSizeF(520, 72)); // 400 + 120 beats 460
}

// A peek needs three things at once: the peeking flag, music or a timer as the current activity,
// and that activity's setting. When one is missing, the size falls back to the plain pill of the
// activity. The lyric pill likewise needs music, a sung line and both lyric settings. It adds 28
// below the notch (32 + 28 = 60), and 14 more for background vocals.
TEST_F(IslandSizeTest, PeeksAndLyricPill) {
    struct Case {
        const char* name;
        Busy busy;
        bool peeking;
        bool lyric;
        bool backgroundVocals;
        QList<std::pair<const char*, bool>> settings;
        std::optional<Kind> peek;
        // Kept apart from the size because the two can differ: in the row where the peek beats the
        // lyric, showsLyric() stays true while the size is that of the peek.
        bool showsLyric;
        QSizeF size;
    };
    const Case cases[] = {
        {"music peek", Busy::Music, true, false, false, {}, Kind::Music, false, {400, 190}},
        {"timer peek", Busy::Timer, true, false, false, {}, Kind::Timer, false, {335, 76}},
        {"paused timer peek", Busy::PausedTimer, true, false, false, {}, Kind::Timer, false, {335, 76}},
        {"music peek off", Busy::Music, true, false, false, {{"peek.music", false}}, std::nullopt, false, {273, 32}},
        {"timer peek off", Busy::Timer, true, false, false, {{"peek.timer", false}}, std::nullopt, false, {313, 32}},
        {"peeking with a call", Busy::Call, true, false, false, {}, std::nullopt, false, {325, 32}},
        {"peeking while idle", Busy::None, true, false, false, {}, std::nullopt, false, {197, 32}},
        {"lyric", Busy::Music, false, true, false, {{"lyrics.enabled", true}}, std::nullopt, true, {460, 60}},
        {"lyric, background vocals",
         Busy::Music,
         false,
         true,
         true,
         {{"lyrics.enabled", true}},
         std::nullopt,
         true,
         {460, 74}},
        {"peek beats the lyric",
         Busy::Music,
         true,
         true,
         false,
         {{"lyrics.enabled", true}},
         Kind::Music,
         true,
         {400, 190}},
        {"lyrics off", Busy::Music, false, true, false, {}, std::nullopt, false, {273, 32}},
        {"lyrics not on the pill",
         Busy::Music,
         false,
         true,
         false,
         {{"lyrics.enabled", true}, {"lyrics.onPill", false}},
         std::nullopt,
         false,
         {273, 32}},
        {"no line sung", Busy::Music, false, false, false, {{"lyrics.enabled", true}}, std::nullopt, false, {273, 32}},
        {"a line but no music",
         Busy::Timer,
         false,
         true,
         false,
         {{"lyrics.enabled", true}},
         std::nullopt,
         false,
         {313, 32}},
    };
    for (const Case& c : cases) {
        // reset() leaves the settings alone, so the four keys are put back to a common start
        // before the row's own changes. Otherwise "peek.music" switched off in one row would still
        // be off in the next. The lines that follow also go from settings to activity to peeking,
        // so each row is measured in its final state.
        reset();
        set("peek.music", true);
        set("peek.timer", true);
        set("lyrics.enabled", false);
        set("lyrics.onPill", true);
        for (const auto& [key, on] : c.settings) set(key, on);
        make(c.busy);
        if (c.lyric) lyricLine(c.backgroundVocals);
        model.setPeeking(c.peeking);
        const auto peek = model.peek();
        EXPECT_EQ(peek ? std::optional(peek->kind) : std::nullopt, c.peek) << c.name;
        EXPECT_EQ(model.showsLyric(), c.showsLyric) << c.name;
        EXPECT_EQ(model.size(), c.size) << c.name << ": " << text(model.size());
    }
}

// The peeking flag and the peek are separate: the flag is what was last set, while peek() is
// worked out from the flag, the activity and whether the panel is open. Stopping the music
// therefore ends the peek with no call to setPeeking(false), and the pill shrinks to its idle 197.
TEST_F(IslandSizeTest, PeekEndsWithItsActivityWhilePeekingStays) {
    make(Busy::Music);
    model.setPeeking(true);
    EXPECT_TRUE(model.peek());
    music(false);
    EXPECT_TRUE(model.peeking());
    EXPECT_FALSE(model.peek());
    EXPECT_EQ(model.size(), QSizeF(197, 32));
    // No peek on the open panel.
    music(true);
    model.open(Tab::Mixer);
    model.setPeeking(true);
    EXPECT_FALSE(model.peek());
}

// The adjustment is added to the notch height before a closed form is built on it: the idle pill
// becomes 32 + 10 = 42 and the music peek 42 + 158 = 200. The open Mixer panel keeps the 402 it
// has without the adjustment.
TEST_F(IslandSizeTest, HeightAdjustGrowsOnlyTheClosedForms) {
    set("pill.heightAdjust", 10.0);
    EXPECT_EQ(model.size(), QSizeF(197, 42));
    make(Busy::Music);
    model.setPeeking(true);
    EXPECT_EQ(model.size(), QSizeF(400, 200));
    model.setPeeking(false);
    model.flash(textHUD("A longer message", 137));
    EXPECT_EQ(model.size(), QSizeF(460, 42 + 22 + 18));
    model.open(Tab::Mixer);
    EXPECT_EQ(model.size(), QSizeF(684, 402));
    model.close();
    // Drops the music and the HUD but not the setting, so the new notch gives 190 + 12 = 202 wide
    // and 24 + 10 = 34 high.
    reset();
    model.setNotch(QSizeF(190, 24));
    EXPECT_EQ(model.size(), QSizeF(202, 34));
}

// With "Fit Content" each tab has its own height; with "Fixed Size" every tab except Home is 522
// high. A call adds a bar of 50 to a tab, even to one that already has the full height (AiUsage
// goes from 522 to 572). A header page replaces the tab's size entirely, so neither the sizing
// setting nor the call changes it.
TEST_F(IslandSizeTest, OpenTabsAndPages) {
    struct Case {
        Tab tab;
        std::optional<HeaderPage> page;
        QSizeF fit, fixed, fitDuringCall;
    };
    const Case cases[] = {
        {Tab::Mixer, std::nullopt, {684, 402}, {684, 522}, {684, 452}},
        {Tab::Clipboard, std::nullopt, {432, 442}, {432, 522}, {432, 492}},
        {Tab::AiUsage, std::nullopt, {684, 522}, {684, 522}, {684, 572}},
        {Tab::NowPlaying, std::nullopt, {684, 272}, {684, 522}, {684, 322}},
        {Tab::Shelf, std::nullopt, {684, 263}, {684, 522}, {684, 313}},
        {Tab::QuickSettings, std::nullopt, {684, 349}, {684, 522}, {684, 399}},
        {Tab::AllTools, std::nullopt, {684, 352}, {684, 522}, {684, 402}},
        {Tab::Terminal, std::nullopt, {684, 362}, {684, 522}, {684, 412}},
        {Tab::Notifications, std::nullopt, {684, 402}, {684, 522}, {684, 452}},
        // The home tab follows its cards, never the panel height settings.
        {Tab::Home, std::nullopt, {872, 426}, {872, 426}, {872, 476}},
        // Header pages: no call bar.
        {Tab::Mixer, HeaderPage::Battery, {684, 322}, {684, 322}, {684, 322}},
        {Tab::Mixer, HeaderPage::Stats, {684, 442}, {684, 442}, {684, 442}},
        {Tab::Clipboard, HeaderPage::Ports, {684, 442}, {684, 442}, {684, 442}},
        {Tab::Home, HeaderPage::Add, {684, 442}, {684, 442}, {684, 442}},
    };
    for (const Case& c : cases) {
        // Variant 0 fits the content, 1 uses the fixed size and 2 fits the content during a call.
        // The sizing is written on each pass because it outlives reset().
        for (int variant = 0; variant < 3; ++variant) {
            reset();
            set("panel.sizing", variant == 1 ? "Fixed Size" : "Fit Content");
            if (variant == 2) make(Busy::Call);
            model.open(c.tab);
            // The page is shown after the tab is opened, since it lies over the open tab.
            if (c.page) model.show(*c.page);
            const QSizeF expected = variant == 0 ? c.fit : variant == 1 ? c.fixed : c.fitDuringCall;
            EXPECT_EQ(model.size(), expected)
                << Tabs::rawName(c.tab).toStdString() << " variant " << variant << ": " << text(model.size());
            // With no overlay, no heights reported by views and no minimal scale, size() and
            // expandedSize() must agree.
            EXPECT_EQ(model.expandedSize(), expected);
        }
    }
}

// A panel is "panel.maxHeight" plus 22 at most. The setting has a floor of 240, so 200 gives 240 +
// 22 = 262, while 245 is used as it is and cuts the NowPlaying tab from 272 to 267. Moving the
// header beside the notch saves the notch's 32 (402 becomes 370) but needs a width of at least
// 860, which Home already exceeds.
TEST_F(IslandSizeTest, PanelSettings) {
    struct Case {
        const char* name;
        Tab tab;
        QList<std::pair<const char*, QVariant>> settings;
        // The expanded size leaves the minimal scale out, while size() applies it: at 65%, 684 x
        // 402 becomes 444.6 x 261.3. Scales below 50% count as 50%.
        QSizeF expanded, size;
    };
    const Case cases[] = {
        {"max height below its floor", Tab::Mixer, {{"panel.maxHeight", 200.0}}, {684, 262}, {684, 262}},
        {"short tab under a low max", Tab::NowPlaying, {{"panel.maxHeight", 245.0}}, {684, 267}, {684, 267}},
        {"tall max, fixed",
         Tab::Mixer,
         {{"panel.maxHeight", 800.0}, {"panel.sizing", "Fixed Size"}},
         {684, 822},
         {684, 822}},
        {"sizing text is exact", Tab::Mixer, {{"panel.sizing", "fixed size"}}, {684, 402}, {684, 402}},
        {"header beside the notch", Tab::Mixer, {{"header.besideNotch", true}}, {860, 370}, {860, 370}},
        {"header beside the notch, home", Tab::Home, {{"header.besideNotch", true}}, {872, 394}, {872, 394}},
        {"minimal 65%", Tab::Mixer, {{"minimal.enabled", true}, {"minimal.scale", 65.0}}, {684, 402}, {444.6, 261.3}},
        {"minimal 30% is 50%",
         Tab::Mixer,
         {{"minimal.enabled", true}, {"minimal.scale", 30.0}},
         {684, 402},
         {342, 201}},
        {"scale without minimal", Tab::Mixer, {{"minimal.scale", 30.0}}, {684, 402}, {684, 402}},
    };
    for (const Case& c : cases) {
        reset();
        // Each row starts with these keys absent, so that it sees the defaults. Otherwise
        // "minimal.enabled" from an earlier row would shrink the row that sets only the scale.
        for (const char* key :
             {"panel.maxHeight", "panel.sizing", "header.besideNotch", "minimal.enabled", "minimal.scale"})
            Defaults::shared().remove(key);
        for (const auto& [key, value] : c.settings) set(key, value);
        model.open(c.tab);
        const QSizeF size = model.size();
        EXPECT_EQ(model.expandedSize(), c.expanded) << c.name;
        // The scaled sizes are products of doubles, so 444.6 may be off in the last digits and is
        // compared with a tolerance.
        EXPECT_NEAR(size.width(), c.size.width(), 1e-9) << c.name << ": " << text(size);
        EXPECT_NEAR(size.height(), c.size.height(), 1e-9) << c.name << ": " << text(size);
    }
}

// Cards stand 14 apart, with 64 around them across and 108 down. Five cards make three columns and
// two rows: 3 * 260 + 28 + 64 = 872 by 2 * 152 + 14 + 108 = 426. The width is cut to the screen
// less 40 (1512 gives 1472, 900 gives 860) but does not fall below 684, unless the screen itself
// is narrower. Empty names in the list are not counted.
TEST_F(IslandSizeTest, HomeFollowsItsCardsAndTheScreen) {
    struct Case {
        const char* cards;
        double cardWidth, cardHeight, screenWidth;
        QSizeF size;
    };
    const Case cases[] = {
        {"audio,weather,battery,system,network", 260, 152, 1512, {872, 426}},
        {"audio,weather,battery,system,network", 260, 152, 900, {860, 426}},
        {"audio,weather,battery,system,network", 260, 152, 600, {600, 426}}, // never wider than the screen
        {"audio,,weather,", 260, 152, 1512, {684, 260}},                     // two cards, one row
        {"", 260, 152, 1512, {684, 260}},                                    // no cards: one cell
        {"a,b,c,d,e,f,g", 400, 152, 1512, {1472, 426}},                      // 4 columns of wide cards
        {"a,b,c,d,e,f,g,h,i", 260, 200, 1512, {1146, 3 * 200 + 28 + 108}},
        {"a,b,c,d,e,f,g,h,i", 260, 300, 1512, {1146, 982}}, // cut to the screen
    };
    for (const Case& c : cases) {
        reset();
        set("home.cards", c.cards);
        set("home.cardWidth", c.cardWidth);
        set("home.cardHeight", c.cardHeight);
        // The screen is set on every row, since its width is part of the case; the height of 982
        // is what cuts 3 * 300 + 28 + 108 = 1036 in the last row.
        model.setScreen(QRectF(0, 0, c.screenWidth, 982));
        model.open(Tab::Home);
        EXPECT_EQ(model.size(), c.size) << c.cards << " on " << c.screenWidth << ": " << text(model.size());
    }
}

// The open panel takes the largest of its own height and the two heights the views report: 402,
// then 450, then 470. When the content shrinks to 100, the card height of 450 decides again.
TEST_F(IslandSizeTest, ViewsCanMakeTheOpenPanelTaller) {
    model.open(Tab::Mixer);
    model.setCardHeight(450);
    EXPECT_EQ(model.size(), QSizeF(684, 450));
    model.setContentHeight(470);
    EXPECT_EQ(model.size(), QSizeF(684, 470));
    model.setContentHeight(100);
    EXPECT_EQ(model.size(), QSizeF(684, 450));
    EXPECT_EQ(model.expandedSize(), QSizeF(684, 402)); // reported heights stay out of it
    set("minimal.enabled", true);
    set("minimal.scale", 50.0);
    // The scale is applied after the reported heights, so half of 450 is 225, not half of 402.
    EXPECT_EQ(model.size(), QSizeF(342, 225));
    // They never count while closed.
    model.close();
    EXPECT_EQ(model.size(), QSizeF(197, 32));
}

// Each step adds an overlay that outranks those before it, without removing any: window snap,
// agent turn, mirrored banner, agent request. The size changing each time therefore proves the
// order. Within an overlay the content matters too: a Messages banner is 4 higher than one from
// Mail, and a request with a detail is 50 higher than one without.
TEST_F(IslandSizeTest, OverlaysComeFirstInTheirOrder) {
    AgentHook::Request withDetail;
    withDetail.detail = "rm -rf build";
    BannerMirror::Banner fromMessages, fromMail;
    fromMessages.app = "Messages";
    fromMail.app = "Mail";

    model.open(Tab::Mixer);
    make(Busy::Music);
    WindowDragSnap::shared().setActive(true);
    EXPECT_EQ(model.size(), QSizeF(652, 124));
    AgentTurns::shared().setCurrent(AgentTurns::Summary{});
    EXPECT_EQ(model.size(), QSizeF(480, 116));
    BannerMirror::shared().setCurrent(fromMail);
    EXPECT_EQ(model.size(), QSizeF(540, 146));
    BannerMirror::shared().setCurrent(fromMessages);
    EXPECT_EQ(model.size(), QSizeF(540, 150));
    AgentHook::shared().setQueue({AgentHook::Request{}});
    EXPECT_EQ(model.size(), QSizeF(560, 132));
    AgentHook::shared().setQueue({withDetail});
    EXPECT_EQ(model.size(), QSizeF(560, 182));
    // The request overlay stops at 680 however tall the notch makes it.
    model.setNotch(QSizeF(185, 550));
    // A request with a detail reaches 150 below the notch (32 + 150 = 182), so this notch would
    // give 550 + 150 = 700 without the limit.
    EXPECT_EQ(model.size(), QSizeF(560, 680));
    // Closed, the overlays still win over the pill.
    model.setNotch(QSizeF(185, 32));
    model.close();
    EXPECT_EQ(model.size(), QSizeF(560, 182));
}

// maximumSize() has to cover states that are not showing now. No request is queued here, yet its
// limit of 680 already counts.
TEST_F(IslandSizeTest, MaximumSizeHoldsEveryStateOnThisScreen) {
    // Defaults on the 1512-point display: the home panel is the widest, the agent request the tallest.
    EXPECT_EQ(model.maximumSize(), QSizeF(872, 680));

    // A sweep of states and settings: no size is ever larger than the maximum of its settings.
    const QList<Tab> tabs = Tabs::allCases();
    const QList<std::pair<const char*, QVariant>> settings = {
        {"home.cards", "a,b,c,d,e,f,g"}, {"home.cardWidth", 400.0},      {"home.columns", "1"},
        {"panel.maxHeight", 800.0},      {"panel.sizing", "Fixed Size"}, {"header.besideNotch", true},
        {"minimal.enabled", true},       {"minimal.scale", 100.0},       {"pill.heightAdjust", 20.0},
    };
    // The settings pile up, as nothing removes them between passes. The last check of this test
    // relies on all of them being in force together.
    for (const auto& [key, value] : settings) {
        set(key, value);
        for (Busy busy : {Busy::None, Busy::Call, Busy::Music}) {
            reset();
            make(busy);
            for (Tab tab : tabs) {
                model.open(tab);
                // The 5000 on Home checks that a reported height is held within the maximum; the 0
                // takes it away again for the other tabs.
                model.setCardHeight(tab == Tab::Home ? 5000 : 0);
                const QSizeF s = model.size(), m = model.maximumSize();
                EXPECT_TRUE(s.width() <= m.width() && s.height() <= m.height())
                    << key << " " << Tabs::rawName(tab).toStdString() << ": " << text(s) << " > " << text(m);
            }
            model.close();
            model.setPeeking(true);
            // A measured width of 136 is the widest text that still stays beside the notch, which
            // makes this HUD pill 197 + 360 = 557 wide.
            model.flash(textHUD("x", 136));
            EXPECT_LE(model.size().width(), model.maximumSize().width()) << key;
        }
    }
    // With all of those settings: one column of seven cards, beside the notch, cut to the screen.
    EXPECT_EQ(model.maximumSize(), QSizeF(860, 982));
}

// Both the value and the signal are checked: maximumSizeChanged must come when a change moves the
// maximum, and must not come for a setting that has no part in it. The maximum counts the call bar
// although no call is on. An empty screen rectangle means no cut at all, so the full 2100 + 84 +
// 108 + 50 = 2342 remains.
TEST_F(IslandSizeTest, MaximumSizeFollowsSettingsAndScreen) {
    QSignalSpy spy(&model, &NotchModel::maximumSizeChanged);
    struct Case {
        const char* name;
        std::function<void()> change;
        QSizeF maximum;
        bool signalled;
    };
    // Each step keeps the settings of the steps before it.
    const Case cases[] = {
        {"unrelated setting", [] { set("haptics", false); }, {872, 680}, false},
        {"seven wide cards",
         [] {
             set("home.cards", "a,b,c,d,e,f,g");
             set("home.cardWidth", 400.0);
         },
         {1472, 680},
         true},
        // 800 + 22 + a call bar of 50.
        {"tall fixed panel",
         [] {
             set("panel.maxHeight", 800.0);
             set("panel.sizing", "Fixed Size");
         },
         {1472, 872},
         true},
        // Seven rows of 300: far taller than the screen.
        {"one column of tall cards",
         [] {
             set("home.columns", "1");
             set("home.cardHeight", 300.0);
         },
         {684, 982},
         true},
        {"narrow, short screen", [this] { model.setScreen(QRectF(0, 0, 1024, 640)); }, {684, 640}, true},
        {"no screen yet", [this] { model.setScreen(QRectF()); }, {684, 7 * 300 + 6 * 14 + 108 + 50}, true},
    };
    for (const Case& c : cases) {
        // Cleared before each change, so that a signal from an earlier step cannot count for this
        // one.
        spy.clear();
        c.change();
        EXPECT_EQ(model.maximumSize(), c.maximum) << c.name << ": " << text(model.maximumSize());
        EXPECT_EQ(!spy.isEmpty(), c.signalled) << c.name;
    }
    // Heights that views report are cut to the maximum.
    model.setScreen(QRectF(0, 0, 1024, 640));
    // The screen was set again just before because the last step left none, and without a screen
    // there would be no 640 to cut the 2000 to.
    model.open(Tab::Mixer);
    model.setContentHeight(2000);
    EXPECT_EQ(model.size(), QSizeF(684, 640));
}

// Real fonts differ between machines, so these checks use ranges and comparisons instead of exact
// sizes. The bound of 136 ties them to the layout: a text above it takes the long form.
TEST_F(IslandSizeTest, FontMetricsMeasureHUDTexts) {
    // From here HUD::width() measures with real fonts and no longer with the fixture's table.
    HUDMetrics::install(nullptr);
    const FontHUDMetrics fonts;
    const double ok = HUD::width("OK");
    EXPECT_GT(ok, 5);
    EXPECT_LT(ok, 40);
    EXPECT_DOUBLE_EQ(HUD::width("OK"), ok);
    EXPECT_GT(HUD::width("Screenshot saved to Pictures folder"), 136);
    EXPECT_DOUBLE_EQ(fonts.width(""), 0);
    const double line = fonts.wrappedHeight("Saved");
    EXPECT_GT(line, 10);
    EXPECT_LT(line, 30);
    EXPECT_GT(fonts.wrappedHeight(QString("A long message that wraps ").repeated(4)), 2 * line);
}

TEST_F(IslandSizeTest, MaximumSizeOnATallNotch) {
    // Taller than the agent request's cap of 680: the music peek is the tallest the island gets.
    model.setNotch(QSizeF(185, 560));
    make(Busy::Music);
    model.setPeeking(true);
    // The music peek reaches 158 below the notch: 560 + 158 = 718, where an ordinary notch gives
    // 32 + 158 = 190.
    EXPECT_EQ(model.size(), QSizeF(400, 718));
    EXPECT_EQ(model.maximumSize(), QSizeF(872, 718));
}
