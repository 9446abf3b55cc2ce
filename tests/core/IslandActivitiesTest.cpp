// The island model over activities of its own, standing in for features: which one shows, what
// its entry makes the island's size, and how its change reaches the model's one change signal.
#include "core/IslandActivities.h"
#include "support/IslandFixture.h"

#include <QObject>

namespace {

using Kind = Activity::Kind;

// A feature's state and the signal it publishes it with (any QObject signal serves).
struct Feature {
    bool on = false;
    QObject publisher;
    int published = 0;
    void set(bool v) {
        on = v;
        publisher.setObjectName(QString::number(++published));
    }
};

class IslandActivitiesTest : public IslandTest {
protected:
    IslandActivitiesTest() { own.setScreen(kScreen); }

    IslandPill pill(Kind kind, Feature& feature, double width) {
        IslandPill p;
        p.kind = kind;
        p.active = [&feature] { return feature.on; };
        p.width = width;
        p.watch = [this, &feature](QObject* context, const std::function<void()>& notify) {
            ++watched;
            QObject::connect(&feature.publisher, &QObject::objectNameChanged, context, notify);
        };
        return p;
    }
    IslandOverlay overlay(Feature& feature, QSizeF size) {
        IslandOverlay o;
        o.size = [&feature, size](double notchHeight) -> std::optional<QSizeF> {
            if (!feature.on) return std::nullopt;
            return QSizeF(size.width(), notchHeight + size.height());
        };
        o.largest = [size](double notchHeight) { return QSizeF(size.width(), notchHeight + size.height()); };
        o.hovered = [this] { ++hovers; };
        return o;
    }
    std::optional<Kind> shown() const {
        const auto a = own.activity();
        return a ? std::optional(a->kind) : std::nullopt;
    }

    IslandActivities activities;
    NotchModel own{activities};
    Feature call, timer, music, banner, snap;
    int watched = 0;
    int hovers = 0;
};

} // namespace

TEST_F(IslandActivitiesTest, LowestPriorityShowsWhateverTheRegistrationOrder) {
    activities.add(30, pill(Kind::Music, music, 76));
    activities.add(10, pill(Kind::Call, call, 128));
    activities.add(20, pill(Kind::Timer, timer, 116));
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_EQ(own.size(), QSizeF(197, 32));
    struct Case {
        bool call, timer, music;
        std::optional<Kind> shown;
        double width;
    };
    const Case cases[] = {
        {false, false, true, Kind::Music, 273},   {false, true, true, Kind::Timer, 313},
        {true, true, true, Kind::Call, 325},      {true, false, false, Kind::Call, 325},
        {false, false, false, std::nullopt, 197},
    };
    for (const Case& c : cases) {
        call.on = c.call, timer.on = c.timer, music.on = c.music;
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(own.size(), QSizeF(c.width, 32));
    }
    // A HUD goes before every registered activity.
    music.on = true;
    own.flash(textHUD("OK", 16));
    EXPECT_EQ(own.activity()->kind, Kind::Hud);
    EXPECT_EQ(own.size(), QSizeF(317, 32));
}

TEST_F(IslandActivitiesTest, FeatureChangeIsOneModelChangeAndRegisteringTouchesNoFeature) {
    activities.add(10, pill(Kind::Call, call, 128));
    activities.add(20, pill(Kind::Timer, timer, 116));
    EXPECT_EQ(watched, 0);
    int changes = 0;
    QObject::connect(&own, &NotchModel::changed, [&] { ++changes; });
    EXPECT_EQ(shown(), std::nullopt); // the first read connects the features' signals, once
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_EQ(watched, 2);
    timer.set(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(shown(), Kind::Timer);
    call.set(true);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(shown(), Kind::Call);
    // Only the model on these activities hears them.
    int sharedChanges = 0;
    QObject::connect(&model, &NotchModel::changed, [&] { ++sharedChanges; });
    call.set(false);
    EXPECT_EQ(sharedChanges, 0);
}

TEST_F(IslandActivitiesTest, OverlaysTakeTheIslandInPriorityOrder) {
    activities.add(40, overlay(snap, {652, 92}));
    activities.add(20, overlay(banner, {540, 114}));
    own.open(Tab::Home);
    const QSizeF open = own.size();
    snap.on = true;
    EXPECT_EQ(own.size(), QSizeF(652, 124));
    banner.on = true;
    EXPECT_EQ(own.size(), QSizeF(540, 146));
    banner.on = snap.on = false;
    EXPECT_EQ(own.size(), open);
    // Entering the island tells every overlay.
    own.close();
    own.mouseMoved(QPointF(756, 10));
    EXPECT_EQ(hovers, 2);
}

TEST_F(IslandActivitiesTest, BarAndOpeningTabFollowTheActiveEntries) {
    IslandPill withBar = pill(Kind::Call, call, 128);
    withBar.bar = 50;
    activities.add(10, withBar);
    IslandPill timed = pill(Kind::Timer, timer, 116);
    timed.tab = Tab::Timer;
    timed.opens = [this] { return timer.on; };
    timed.openOrder = 1;
    activities.add(20, timed);
    IslandPill played = pill(Kind::Music, music, 76);
    played.tab = Tab::NowPlaying;
    played.opens = [this] { return music.on; };
    activities.add(30, played);

    // The bar counts while its entry is active, even under a HUD.
    own.open(Tab::Mixer);
    const double height = own.size().height();
    call.on = true;
    own.flash(textHUD("OK", 16));
    EXPECT_EQ(own.size().height(), height + 50);
    // The largest size leaves room for the bar on every tab.
    IslandActivities bare;
    NotchModel without(bare);
    without.setScreen(kScreen);
    EXPECT_EQ(own.maximumSize().height(), without.maximumSize().height() + 50);

    set("openOnActivity", true);
    set("defaultTab", "Home");
    set("tab.nowPlaying", true);
    set("tab.timer", true);
    timer.on = music.on = true;
    EXPECT_EQ(own.defaultTab(), Tab::NowPlaying); // the lower open order, not the pill's priority
    set("tab.nowPlaying", false);
    EXPECT_EQ(own.defaultTab(), Tab::Timer);
    timer.on = false;
    EXPECT_EQ(own.defaultTab(), Tab::Home);
}
