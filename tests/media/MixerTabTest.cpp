// The mixer tab and the boost row over a stand-in audio state and private mixer models.
#include "media/MixerTab.h"

#include "core/NotchModel.h"
#include "media/AppVolumes.h"
#include "media/AudioStandIn.h"
#include "media/BoostRow.h"
#include "media/VolumeBoost.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"
#include "ui/IslandButton.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/TextLine.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Device = AudioControls::Device;

QStringList names(const QList<QAbstractButton*>& rows) {
    QStringList out;
    for (const QAbstractButton* r : rows) out << r->text();
    return out;
}

QList<bool> checks(const QList<QAbstractButton*>& rows) {
    QList<bool> out;
    for (const QAbstractButton* r : rows) out << r->isChecked();
    return out;
}

// A press on the slider where `from` sits, dragged to where `to` sits, and let go.
void drag(IslandSlider* slider, double from, double to) {
    // The value is turned into a whole pixel, so a drag to a place between the ends sets a level
    // that is only near the one asked for. The slider needs its final width before this is called.
    const auto at = [slider](double v) { return QPoint(int(std::lround(slider->position(v))), slider->height() / 2); };
    QTest::mousePress(slider, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(slider, at(to));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at(to));
}

class MixerTabTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared below, not in the order written here. apps
    // is given pulse, notch and defaults, and boost is given apps, so those declarations must stay
    // in front of their users.
    MixerTabTest() : defaults(QString{}), apps(pulse, notch, defaults), boost(defaults, apps, notch) {
        audio.setDevices(
            {{1, "Speakers", true, false, {}}, {3, "Headphones", true, false, {}}, {2, "Microphone", false, true, {}}},
            1, 2);
        audio.setVolume(0.5);
        // No sound server: the boost's tap covers no stream, so the row can show any level.
        boost.makeTap = [](AppTap::Selects, float gain) { return AppTap::idle(gain, "Lumbra Boost"); };
    }

    // The two number lists are the same for each entry, so tests tell applications apart by id and
    // name.
    static AppVolumes::Entry entry(const QString& id, const QString& name, const QString& icon = {}) {
        return {id, name, icon, {7}, {100}};
    }
    // Events are processed before the tab is returned so that the layout has placed its widgets;
    // drags and clicks work out their pixels from those sizes.
    std::unique_ptr<MixerTab> shownTab() {
        auto tab = std::make_unique<MixerTab>(audio, apps, boost, refresh);
        tab->resize(652, 300);
        tab->show();
        QCoreApplication::processEvents();
        return tab;
    }

    AudioStandIn audio;
    PulseAudio pulse; // never started: nothing reaches a sound server
    NotchModel notch;
    Defaults defaults;
    AppVolumes apps;
    VolumeBoost boost;
    int refreshes = 0;
    // Stands in for the work done when the tab is shown: it counts the calls and checks that the
    // tab passes on the same model it was built with. It publishes nothing, so the rows change
    // only when a test publishes.
    const std::function<void(AppVolumes&)> refresh = [this](AppVolumes& a) {
        EXPECT_EQ(&a, &apps);
        ++refreshes;
    };
};

TEST_F(MixerTabTest, PercentagesAreCutNotRounded) {
    auto tab = shownTab();
    const AppVolumes::Entry app = entry("org.example.player", "Player");
    apps.publish({app});
    // 0.999 gives 99%, since 100% is kept for full volume. 0.57 guards the other side: times 100
    // it is 56.99999999999999 in a double, so a bare cut would show 56%.
    const std::pair<double, const char*> table[] = {{0.999, "99%"}, {0.5, "50%"}, {0.004, "0%"},
                                                    {0.57, "57%"},  {1, "100%"},  {0, "0%"}};
    // Each value goes through both paths, the output volume and one application's level, which
    // must show the same text.
    for (const auto& [value, text] : table) {
        audio.setVolume(value);
        EXPECT_EQ(tab->volumeLabel()->text(), text) << value;
        EXPECT_NEAR(tab->volumeSlider()->value(), value, 0.001) << value;
        apps.set(value, app);
        ASSERT_EQ(tab->appRows().size(), 1);
        EXPECT_EQ(tab->appRows()[0].percent->text(), text) << value;
        EXPECT_NEAR(tab->appRows()[0].slider->value(), value, 0.001) << value;
    }
}

TEST_F(MixerTabTest, BoostRowReadsTheLevelAndTurnsOrangeWhenOn) {
    BoostRow row(boost, 12, QFont::Normal, IslandSlider::Size::Regular);
    const QColor orange = Look::named(NamedColor::Orange);
    struct Case {
        double level;
        const char* text;
        bool on;
    };
    // Unlike the volume, the boost is rounded: 1.006 reads 101%. At 1.005 it still counts as off,
    // so text and colour change together. The closing 1.0 checks that the orange goes away again
    // after a boost.
    const Case cases[] = {{1.5, "150%", true},   {1.0, "Off", false}, {1.005, "Off", false}, {1.006, "101%", true},
                          {2.004, "200%", true}, {3, "300%", true},   {1.0, "Off", false}};
    for (const Case& c : cases) {
        boost.set(c.level);
        EXPECT_EQ(row.label()->text(), c.text) << c.level;
        EXPECT_EQ(row.label()->color(), c.on ? orange : Look::secondaryText()) << c.level;
        EXPECT_EQ(row.slider()->tint(), c.on ? orange : Look::accent()) << c.level;
        EXPECT_EQ(row.bolt()->color(), c.on ? orange : Look::secondaryText()) << c.level;
        EXPECT_NEAR(row.slider()->value(), c.level, 0.002) << c.level;
    }
    EXPECT_EQ(row.bolt()->symbol(), "bolt.fill");
    EXPECT_EQ(row.bolt()->toolTip(), "Volume Boost: louder than 100%, for every app");

    row.resize(200, row.sizeHint().height());
    row.show();
    QCoreApplication::processEvents();
    drag(row.slider(), 1.4, 3.0);
    // Compared exactly, unlike the drags to a middle value: the ends of the slider must give
    // exactly 3 and 1, or the boost could not be fully turned off by hand.
    EXPECT_DOUBLE_EQ(boost.level(), 3.0) << "the right end is three times";
    EXPECT_EQ(row.label()->text(), "300%");
    drag(row.slider(), 2.0, 1.0);
    EXPECT_DOUBLE_EQ(boost.level(), 1.0);
    EXPECT_EQ(row.label()->text(), "Off");
}

TEST_F(MixerTabTest, MutedOutputKeepsItsVolumeOnTheSliderAndTheButtonUnmutes) {
    audio.setVolume(0.7);
    audio.setMuted(true);
    auto tab = shownTab();
    EXPECT_EQ(tab->muteButton()->symbol(), "speaker.slash.fill");
    // Mute and volume are separate states. The slider keeps showing 0.7 while muted, so the user
    // sees what unmuting will bring back.
    EXPECT_NEAR(tab->volumeSlider()->value(), 0.7, 0.001);
    EXPECT_EQ(tab->volumeLabel()->text(), "70%");
    QTest::mouseClick(tab->muteButton(), Qt::LeftButton);
    EXPECT_FALSE(audio.muted());
    EXPECT_EQ(tab->muteButton()->symbol(), "speaker.wave.2.fill");
    // Mutes again so that the drag below starts from a muted output and its unmuting can be seen.
    QTest::mouseClick(tab->muteButton(), Qt::LeftButton);
    EXPECT_TRUE(audio.muted());

    // Moving the slider sets the volume (and, as the model does, unmutes).
    drag(tab->volumeSlider(), 0.1, 0.25);
    // The tolerance allows for the whole pixel that the drag lands on.
    EXPECT_NEAR(audio.volume(), 0.25, 0.02);
    EXPECT_FALSE(audio.muted());
    EXPECT_EQ(tab->muteButton()->symbol(), "speaker.wave.2.fill");
}

TEST_F(MixerTabTest, DevicesAreListedByKindAndAClickAsksForThatDefault) {
    audio.setDevices({{1, "Speakers", true, false, {}},
                      {2, "Microphone", false, true, {}},
                      {5, "Dock", true, true, {}},
                      {3, "Headphones", true, false, {}}},
                     1, 2);
    auto tab = shownTab();
    // Rows keep the order the model gives: Dock, id 5, stays ahead of Headphones, id 3, so neither
    // id nor name sorts them.
    EXPECT_EQ(names(tab->outputRows()), (QStringList{"Speakers", "Dock", "Headphones"}));
    EXPECT_EQ(names(tab->inputRows()), (QStringList{"Microphone", "Dock"})) << "a device with both is in both cards";
    EXPECT_EQ(checks(tab->outputRows()), (QList<bool>{true, false, false}));
    EXPECT_EQ(checks(tab->inputRows()), (QList<bool>{true, false}));

    // Kept to compare after the click: a change of default must move the check and not replace the
    // rows. It must not be used once the devices change below, as its row is then dropped.
    QAbstractButton* headphones = tab->outputRows()[2];
    QTest::mouseClick(headphones, Qt::LeftButton, {}, QPoint(headphones->width() - 2, headphones->height() / 2));
    EXPECT_EQ(audio.outputID(), 3u) << "the empty end of the row takes the click too";
    EXPECT_EQ(checks(tab->outputRows()), (QList<bool>{false, false, true})) << "the check follows the model";
    EXPECT_EQ(tab->outputRows()[2], headphones) << "an unchanged list keeps its rows";
    // A click on the chosen row asks again and leaves it chosen.
    QTest::mouseClick(headphones, Qt::LeftButton);
    EXPECT_TRUE(headphones->isChecked());

    // A device that comes or goes rebuilds the column.
    audio.setDevices({{1, "Speakers", true, false, {}}, {2, "Microphone", false, true, {}}}, 1, 2);
    // Rows dropped with deleteLater live on until a deferred delete is handled. Sending those
    // events here finishes the rebuild before the lists are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(names(tab->outputRows()), (QStringList{"Speakers"}));
    EXPECT_EQ(names(tab->inputRows()), (QStringList{"Microphone"}));
}

TEST_F(MixerTabTest, MicrophoneButtonSaysWhatAClickWillDo) {
    auto tab = shownTab();
    // The label names the action, not the state: it offers to mute while the microphone is live.
    EXPECT_EQ(tab->micButton()->text(), "Mute Microphone");
    tab->micButton()->click();
    EXPECT_TRUE(audio.micMuted());
    EXPECT_EQ(tab->micButton()->text(), "Unmute Microphone");
}

TEST_F(MixerTabTest, NothingPlayingShowsOnlyTheLine) {
    auto tab = shownTab();
    EXPECT_TRUE(tab->appRows().isEmpty());
    EXPECT_TRUE(tab->nothingPlaying()->isVisible());
    EXPECT_EQ(tab->nothingPlaying()->text(), "No apps are playing sound");
    // findChildren also finds hidden widgets, so the count shows that there are no application
    // sliders, not merely none in view.
    EXPECT_TRUE(tab->findChildren<IslandSlider*>().size() == 2) << "only the volume and the boost";

    apps.publish({entry("a", "Alpha"), entry("b", "Beta")});
    EXPECT_FALSE(tab->nothingPlaying()->isVisible());
    ASSERT_EQ(tab->appRows().size(), 2);
    EXPECT_TRUE(tab->appRows()[1].slider->isVisible());

    apps.publish({});
    // Without this the sliders of the removed rows could still be children of the tab, and the
    // count below would include them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tab->nothingPlaying()->isVisible());
    EXPECT_EQ(tab->findChildren<IslandSlider*>().size(), 2);
}

TEST_F(MixerTabTest, AnApplicationSliderSetsThatApplicationsLevel) {
    QTemporaryDir dir;
    QImage square(32, 32, QImage::Format_ARGB32);
    square.fill(Qt::red);
    const QString icon = dir.filePath("app.png");
    ASSERT_TRUE(square.save(icon));
    // One entry for each icon case: a file that exists, a name that resolves to nothing, and no
    // icon given. The last two leave the icon pointer null.
    const QList<AppVolumes::Entry> list{entry("one", "One", icon), entry("two", "Two", "no-such-icon-anywhere"),
                                        entry("three", "Three with a long name")};
    apps.publish(list);
    auto tab = shownTab();
    // A copy of the rows as they are now. Its slider pointers are compared with the later rows to
    // show that the widgets were kept.
    const auto rows = tab->appRows();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_NE(rows[0].icon, nullptr);
    EXPECT_EQ(rows[0].icon->size(), QSize(18, 18));
    EXPECT_EQ(rows[1].icon, nullptr) << "an icon that cannot be found is left out";
    EXPECT_EQ(rows[2].icon, nullptr);
    EXPECT_EQ(rows[2].name->width(), 70);
    // text keeps the full name while shownText is what fits into the 70 pixels.
    EXPECT_NE(rows[2].name->shownText(), rows[2].name->text()) << "a long name is cut to one line";

    drag(rows[1].slider, 0.9, 0.0);
    EXPECT_DOUBLE_EQ(apps.level("two"), 0.0);
    EXPECT_DOUBLE_EQ(apps.level("one"), 1.0);
    EXPECT_EQ(tab->appRows()[1].percent->text(), "0%");
    EXPECT_EQ(defaults.map("mixer.levels").value("two").toDouble(), 0.0) << "set with that entry";

    // The same applications with other streams keep their rows.
    QList<AppVolumes::Entry> moved = list;
    // The id is unchanged, so the row must stay, but its entry has to take on the new streams; a
    // kept row with the old entry would go on addressing streams that are gone.
    moved[1].objects = {41, 42};
    apps.publish(moved);
    ASSERT_EQ(tab->appRows().size(), 3);
    EXPECT_EQ(tab->appRows()[1].slider, rows[1].slider);
    EXPECT_EQ(tab->appRows()[1].entry.objects, (QList<quint32>{41, 42}));

    drag(rows[1].slider, 0.2, 1.0);
    EXPECT_DOUBLE_EQ(apps.level("two"), 1.0);
    EXPECT_EQ(tab->appRows()[1].percent->text(), "100%");

    // The wheel scrolls the list; it never changes a level on its way.
    const QPointF mid(rows[0].slider->width() / 2.0, rows[0].slider->height() / 2.0);
    QWheelEvent wheel(mid, rows[0].slider->mapToGlobal(mid), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(rows[0].slider, &wheel);
    EXPECT_DOUBLE_EQ(apps.level("one"), 1.0);
    // Qt offers a wheel event to the parent when a widget leaves it unaccepted, which is how the
    // list gets to scroll with the pointer over a slider.
    EXPECT_FALSE(wheel.isAccepted());
}

TEST_F(MixerTabTest, EveryTimeTheTabShowsTheApplicationsAreRefreshed) {
    // Built directly rather than with shownTab, because the count must be seen at zero before the
    // first show.
    MixerTab tab(audio, apps, boost, refresh);
    EXPECT_EQ(refreshes, 0);
    tab.show();
    EXPECT_EQ(refreshes, 1);
    // Changes to the applications, the volume and the boost each update the open tab, and none of
    // them may ask for a refresh.
    apps.publish({entry("a", "Alpha")});
    audio.setVolume(0.2);
    boost.set(2);
    EXPECT_EQ(refreshes, 1) << "not while it stays open";
    tab.hide();
    tab.show();
    EXPECT_EQ(refreshes, 2);
}

} // namespace
