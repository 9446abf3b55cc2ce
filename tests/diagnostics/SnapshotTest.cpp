/*
 * Checks the snapshot run from its small helpers up to its pictures: picking scenes, sizing the
 * window, telling flat images and writing PNGs, then the session that plays a scene, then the real
 * scene list. Scenes act on shared models such as NotchModel, NowPlaying, Countdown and Defaults,
 * so a test plays up to a scene and then reads both the returned image and those models. Walk
 * plays the full list in order because later scenes build on what earlier ones left, so scenes
 * must be asked for in list order. Tests of a filtered run play a selection in a session of their
 * own instead.
 */
#include "diagnostics/Snapshot.h"
#include "agents/AgentHook.h"

#include "app/DiagnosticRuns.h"
#include "app/LockCardFeeds.h"
#include "core/NotchModel.h"
#include "desktop/WindowDragSnap.h"
#include "diagnostics/SnapshotSession.h"
#include "diagnostics/SnapshotWindow.h"
#include "island/ExpandedView.h"
#include "island/StatsHoverCard.h"
#include "island/VolumeHoverCard.h"
#include "lockscreen/LockCards.h"
#include "lockscreen/LockFeed.h"
#include "media/BoostRow.h"
#include "media/Calls.h"
#include "media/MixerTab.h"
#include "media/NowPlaying.h"
#include "media/OutputList.h"
#include "platform/files/Defaults.h"
#include "scenes/SceneLists.h"
#include "timer/Countdown.h"
#include "ui/HoverLabel.h"
#include "ui/TextLine.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Snapshot::Scene;

namespace {
// Keeps the order of the list, so comparing two results checks the order of scenes as well as
// their names.
QStringList names(const QList<Scene>& list) {
    QStringList out;
    for (const Scene& s : list) out << s.name;
    return out;
}
} // namespace

TEST(SnapshotDriver, PrefixKeepsListOrderAndIsCaseSensitive) {
    // The set-up functions are empty because these scenes are only selected, never played. The
    // numbers are out of order on purpose, so that a sorted result would show.
    const QList<Scene> list{{"00-closed", {}},
                            {"46-now-playing", {}},
                            {"10-tab-home", {}},
                            {"44-launcher-wheel", {}},
                            {"47b-pill-lyric", {}}};
    struct Case {
        // No filter and an empty filter are separate inputs with the same expected result, the
        // whole list.
        std::optional<QString> only;
        QStringList expected;
    };
    // "4" must give 46, 44, 47b as they stand in the list, not 44, 46, 47b. "10-TAB" finds
    // nothing, since case counts, and a prefix that matches no scene gives an empty list rather
    // than the full one.
    const Case cases[] = {
        {std::nullopt, names(list)},
        {QString(""), names(list)},
        {QString("4"), {"46-now-playing", "44-launcher-wheel", "47b-pill-lyric"}},
        {QString("47b"), {"47b-pill-lyric"}},
        {QString("10-TAB"), {}},
        {QString("settings"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(Snapshot::select(list, c.only)), c.expected) << c.only.value_or("(none)").toStdString();
}

// The larger windows belong to the filters "51" and "52" exactly. A longer filter such as
// "51-desktop-widgets" or a shorter one such as "5" gets the usual 1000 by 640, even though it
// selects some of the same scenes.
TEST(SnapshotDriver, WindowSizeFollowsTheExactPrefix) {
    EXPECT_EQ(Snapshot::windowSize(std::nullopt), QSize(1000, 640));
    EXPECT_EQ(Snapshot::windowSize(QString("51")), QSize(1580, 1000));
    EXPECT_EQ(Snapshot::windowSize(QString("52")), QSize(1000, 1300));
    EXPECT_EQ(Snapshot::windowSize(QString("51-desktop-widgets")), QSize(1000, 640));
    EXPECT_EQ(Snapshot::windowSize(QString("5")), QSize(1000, 640));
}

TEST(SnapshotDriver, FlatImagesAreTold) {
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(QColor(89, 89, 89));
    EXPECT_TRUE(Snapshot::isFlat(image));
    // One differing pixel in the very last corner is enough, so a check that samples only part of
    // the image or stops a row early would fail here. A null image counts as flat.
    image.setPixelColor(39, 29, Qt::black);
    EXPECT_FALSE(Snapshot::isFlat(image));
    EXPECT_TRUE(Snapshot::isFlat(QImage()));
}

TEST(SnapshotDriver, PNGsAreWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath("a.png");
    ASSERT_TRUE(Snapshot::writePNG(image, path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.read().pixelColor(3, 3), QColor(Qt::red));
    // Replaced, not appended.
    image.fill(Qt::blue);
    ASSERT_TRUE(Snapshot::writePNG(image, path));
    EXPECT_EQ(QImage(path).pixelColor(3, 3), QColor(Qt::blue));

    // A missing folder is not created for the caller; the write just reports failure. A null image
    // fails in the same way and must not leave an empty file behind.
    EXPECT_FALSE(Snapshot::writePNG(image, dir.filePath("missing/folder/b.png")));
    EXPECT_FALSE(Snapshot::writePNG(QImage(), dir.filePath("c.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("c.png")));
}

// The capture comes after the scene's 2.5 s on the frozen clock: work due by then has run.
TEST(SnapshotSessionTest, ScenesStandTheirTimeAndCaptureTheWindow) {
    SnapshotSession session(DiagnosticRuns::snapshotStage());
    // The two flags bracket the moment of capture: work due at 2.0 s must have run and work due at
    // 3.0 s must not.
    bool early = false, late = false;
    QWidget* view = nullptr;
    const QImage image = session.play({"x", [&](SnapshotWindow& w) {
                                           view = new QWidget;
                                           // A plain child widget does not paint its own
                                           // background, so without this the red would be missing
                                           // from the picture.
                                           view->setAutoFillBackground(true);
                                           QPalette p;
                                           p.setColor(QPalette::Window, Qt::red);
                                           view->setPalette(p);
                                           w.setRoot(view);
                                           Clock::current().after(2.0, nullptr, [&] { early = true; });
                                           Clock::current().after(3.0, nullptr, [&] { late = true; });
                                       }});
    EXPECT_TRUE(early);
    EXPECT_FALSE(late);
    EXPECT_EQ(session.window().root(), view);
    EXPECT_EQ(image.size(), QSize(1000, 640));
    // The middle of the 1000 by 640 window, which is red only if the root view was laid out over
    // it and painted before the capture.
    EXPECT_EQ(image.pixelColor(500, 320), QColor(Qt::red));

    // The island again: the stand-alone view is gone.
    QPointer<QWidget> old(view);
    // A QPointer turns null when its object is destroyed, so the next check proves the view is
    // deleted by the time this returns and not merely hidden. `view` must not be used from here
    // on.
    session.window().showIsland();
    EXPECT_TRUE(old.isNull());
}

TEST(SnapshotSessionTest, WhatScenesSetIsGoneAfterTheRun) {
    Defaults& d = Defaults::shared();
    // Stored as the opposite of what the scene will set, so that a value left by the scene cannot
    // pass for the restored one.
    d.set("lyrics.enabled", false);
    // Brings the file up to date before its bytes are read as the reference for the last check.
    d.sync();
    QFile file(Defaults::standardPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // The same QFile is opened again at the end, and opening one that is still open fails.
    file.close();
    {
        // The session lives in a scope of its own because the settings are put back when it ends.
        // Inside the scope the scene's value still holds after `play` returns.
        SnapshotSession session(DiagnosticRuns::snapshotStage());
        session.play({"x", [&](SnapshotWindow&) {
                          d.set("lyrics.enabled", true);
                          d.set("minimal.enabled", true);
                      }});
        EXPECT_TRUE(d.boolValue("lyrics.enabled"));
    }
    EXPECT_FALSE(d.boolValue("lyrics.enabled"));
    // `boolValue` could not tell a stored false from a key that is not there, so the test asks
    // whether the key is stored at all.
    EXPECT_FALSE(d.hasStored("minimal.enabled"));
    // Written out once more before the comparison, so that a setting the session failed to take
    // back would reach the file and show.
    d.sync();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// A scene's name must be usable as a file name: a slash would point into another folder, and a
// repeated name would replace the earlier picture.
TEST(SnapshotScenes, NamesAreUniqueFileNames) {
    QSet<QString> seen;
    for (const Scene& s : Snapshot::scenes()) {
        EXPECT_FALSE(seen.contains(s.name)) << s.name.toStdString();
        seen.insert(s.name);
        EXPECT_FALSE(s.name.contains('/')) << s.name.toStdString();
        EXPECT_TRUE(s.setUp != nullptr) << s.name.toStdString();
    }
}

TEST(SnapshotScenes, IslandScenesComeInTheirOrder) {
    // The order is that of the run, not of the numbers: "02c" and "02d" come before "02b", and the
    // "05" scenes come after the "45" ones. Since state carries over, moving a scene can change
    // what later ones show. Adding, renaming or moving a scene needs the same change here.
    const QStringList expected{"00-closed",
                               "01-hud-volume",
                               "02-hud-download",
                               "02c-hud-charging",
                               "02d-hud-drain-charger",
                               "02b-hud-long",
                               "03-call",
                               "04-call-open",
                               "10-tab-home",
                               "11-tab-nowPlaying",
                               "12-tab-mixer",
                               "13-tab-shelf",
                               "14-tab-clipboard",
                               "15-tab-calculator",
                               "16-tab-notes",
                               "17-tab-reminders",
                               "18-tab-aiUsage",
                               "19-tab-apps",
                               "20-tab-timer",
                               "21-tab-calendar",
                               "22-tab-todo",
                               "23-tab-search",
                               "24-tab-translate",
                               "25-tab-emoji",
                               "26-tab-launcher",
                               "27-tab-shortcuts",
                               "28-tab-rolleo",
                               "29-tab-terminal",
                               "30-tab-focus",
                               "32-tab-stocks",
                               "33-tab-activity",
                               "34-tab-notifications",
                               "35-tab-homeKit",
                               "36-tab-quickSettings",
                               "37-tab-allTools",
                               "40-page-battery",
                               "40-page-stats",
                               "40-page-ports",
                               "41-minimal",
                               "42-beside-notch",
                               "43-snap-zones",
                               "46-now-playing",
                               "46-now-playing-outputs",
                               "46b-now-playing-lyrics-on",
                               "46c-now-playing-switches-off",
                               "46d-pill-visualizer-off",
                               "46e-peek-visualizer-off",
                               "46f-now-playing-no-lyrics",
                               "47-peek-music",
                               "47b-pill-lyric",
                               "47c-pill-interlude",
                               "47d-pill-backing",
                               "47-peek-timer",
                               "47-hover-cards",
                               "55-clipboard",
                               "55-clipboard-popup",
                               "56-add-page",
                               "53-turn-summary",
                               "53b-battery-drain",
                               "53-limit-warning",
                               "52-0-scan",
                               "52-ai-usage-full",
                               "48-stock-rows",
                               "49-palette",
                               "50-lock-cards",
                               "50-lock-strip",
                               "51-desktop-widgets",
                               "52-banner-message",
                               "52-banner-app",
                               "53-markup",
                               "45-agent-approval",
                               "45b-agent-question",
                               "45c-agent-question-multi",
                               "46-face-setup",
                               "44-launcher-wheel",
                               "05-virtual-notch",
                               "05b-virtual-notch-open",
                               "60-tour-01",
                               "60-tour-02",
                               "60-tour-03",
                               "60-tour-04",
                               "60-tour-05",
                               "60-tour-06",
                               "60-tour-07",
                               "60-tour-08",
                               "60-tour-09",
                               "60-tour-10",
                               "60-tour-11",
                               "60-tour-12",
                               "60-tour-13",
                               "60-tour-14",
                               "60-tour-zz-end",
                               "70-mixer",
                               "70b-mixer-nothing-playing",
                               "71-hover-volume",
                               "71b-hover-volume-boost"};
    EXPECT_EQ(names(Snapshot::scenes()), expected);
}

namespace {
// Walks the full list as a run does, scene by scene; `to` plays on up to and including a scene.
class Walk {
public:
    // The position is kept between calls, so a second call carries on after the scene where the
    // first stopped. A name that was already passed, or is misspelt, plays the rest of the list
    // and records a failure. That does not stop the test: the caller gets the last image played,
    // or a null one if no scene was left.
    QImage to(const QString& name) {
        QImage image;
        while (m_next < m_list.size()) {
            const Scene& s = m_list[m_next++];
            image = session.play(s);
            if (s.name == name) return image;
        }
        ADD_FAILURE() << "no scene " << name.toStdString() << " ahead";
        return image;
    }
    // Public so that tests can search the window for widgets. Declared before the list, it is
    // constructed before the scenes are asked for and destroyed after them.
    SnapshotSession session{DiagnosticRuns::snapshotStage()};

private:
    QList<Scene> m_list = Snapshot::scenes();
    qsizetype m_next = 0;
};
} // namespace

namespace {
// Each channel must be under 40. Lighter pixels on blended edges fall outside, which is why some
// measurements below allow a difference of one pixel.
bool dark(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }

// The island's drawn width on one row: from its first to its last dark pixel.
int drawnWidth(const QImage& image, int y) {
    // Only the two ends count, so light text or icons between them do not shorten the result. A
    // row whose first dark pixel is at 400 and last at 596 gives 596 - 400 + 1 = 197; a row
    // without dark pixels gives 0.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (dark(image.pixel(x, y))) {
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

// The island's drawn height: the rows from the top that it crosses.
int drawnHeight(const QImage& image) {
    // Counting stops at the first row that is 40 or narrower, so dark content further down the
    // window is not added. If rows 0 to 31 are wide and row 32 is not, the height is 32.
    int y = 0;
    while (y < image.height() && drawnWidth(image, y) > 40) ++y;
    return y;
}
} // namespace

TEST(SnapshotScenes, TheLongHUDWidensThePillPastTheVolumeHUD) {
    Walk walk;
    NotchModel& m = NotchModel::shared();
    const QImage volume = walk.to("01-hud-volume");
    ASSERT_TRUE(m.hud() && m.hud()->level);
    const QImage longHUD = walk.to("02b-hud-long");
    ASSERT_TRUE(m.hud() && m.hud()->text);
    // Row 12 lies within the notch's 32 rows, so this compares the pills beside the notch and not
    // the text that drops below it.
    EXPECT_GT(drawnWidth(longHUD, 12), drawnWidth(volume, 12) + 60);
    // The long text drops under the notch.
    EXPECT_EQ(drawnHeight(volume), 32);
    EXPECT_GT(drawnHeight(longHUD), 32 + 30);
    // Set without expiry: the HUD outlasts the scene's time.
    EXPECT_TRUE(m.hud().has_value());
}

TEST(SnapshotScenes, TheAgentsRequestTakesTheIslandAndLeavesWithTheNextScene) {
    Walk walk;
    const QImage image = walk.to("45-agent-approval");
    ASSERT_TRUE(AgentHook::shared().current());
    EXPECT_EQ(AgentHook::shared().current()->project, "quondel-clone");
    // The 32 rows of the notch plus 150 for the request make 182, which is also the number of rows
    // scanned below.
    EXPECT_EQ(NotchModel::shared().size(), QSizeF(560, 32 + 150));
    EXPECT_NEAR(drawnHeight(image), 32 + 150, 1);
    int widest = 0;
    // The width differs from row to row, so the widest row is taken instead of a fixed one.
    for (int y = 0; y < 182; ++y) widest = std::max(widest, drawnWidth(image, y));
    // The top corners' ears reach the full width on their last, faint pixels only.
    EXPECT_GT(widest, 540);
    EXPECT_LE(widest, 560);
    EXPECT_FALSE(Snapshot::isFlat(image));
    // The remaining agent scenes, the face setup and the launcher wheel are played on the way, and
    // the request must be gone by the end of them.
    walk.to("05-virtual-notch");
    EXPECT_FALSE(AgentHook::shared().current());
}

// The lock cards over the shared models, then the same sheet as a strip; the scene after them
// starts with their settings gone and the timer stopped.
TEST(SnapshotScenes, TheLockCardsThenTheStripOnTheSameSheet) {
    // Installed before the first scene plays and swapped for an empty feed at the end of the test,
    // so that later tests in the same process do not inherit it.
    LockFeed::install(lockCardFeed());
    Walk walk;
    // The cards are looked up afresh after each scene, since a pointer from an earlier scene may
    // no longer be valid. Without a sheet it returns a null pointer and no ids, which the callers
    // assert on first.
    const auto shown = [&walk] {
        LockCards* cards = walk.session.window().root()->findChild<LockCards*>();
        QStringList ids;
        if (cards)
            for (QWidget* w : cards->cards()) ids << w->objectName();
        return std::make_pair(cards, ids);
    };
    const QImage image = walk.to("50-lock-cards");
    auto [cards, ids] = shown();
    ASSERT_TRUE(cards);
    EXPECT_FALSE(cards->strip());
    EXPECT_EQ(cards->height(), 150);
    // `first()` needs at least one entry, so an empty list has to end the test here.
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(ids.first(), "nowPlaying");
    EXPECT_TRUE(ids.contains("timer") && ids.contains("activity") && ids.contains("worldClock"))
        << ids.join(' ').toStdString();
    EXPECT_FALSE(Snapshot::isFlat(image));
    walk.to("50-lock-strip");
    std::tie(cards, ids) = shown();
    ASSERT_TRUE(cards);
    EXPECT_TRUE(cards->strip());
    // `mid` clips to what the list holds, so a strip with fewer than two cards fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(ids.mid(0, 2), QStringList({"nowPlaying", "timer"}));
    EXPECT_FALSE(ids.contains("worldClock")) << "the strip has no world clock";
    walk.to("52-banner-message");
    EXPECT_FALSE(Countdown::shared().running());
    EXPECT_FALSE(Defaults::shared().hasStored("lockScreen.layout"));
    LockFeed::install({});
}

TEST(SnapshotScenes, TheVirtualNotchIs190Wide) {
    Walk walk;
    NotchModel& m = NotchModel::shared();
    // The music pill on the sample notch, then on the virtual one.
    const QImage sample = walk.to("46d-pill-visualizer-off");
    ASSERT_EQ(m.notch(), QSizeF(185, 32));
    const QImage virtualNotch = walk.to("05-virtual-notch");
    EXPECT_EQ(m.notch(), QSizeF(190, 24));
    ASSERT_TRUE(m.activity() && m.activity()->kind == Activity::Kind::Music);
    EXPECT_FALSE(m.isOpen());
    // The same music pill is drawn around both notches, so only the notch itself may change the
    // width: 190 - 185 = 5, give or take one pixel.
    EXPECT_NEAR(drawnWidth(virtualNotch, 12) - drawnWidth(sample, 12), 190 - 185, 1);
    EXPECT_EQ(drawnHeight(virtualNotch), 24);
    EXPECT_EQ(drawnHeight(sample), 32);

    walk.to("05b-virtual-notch-open");
    EXPECT_TRUE(m.isOpen());
    EXPECT_EQ(m.tab(), Tab::Home);
}

// The minimal layout's scaled panel stays black like the rest of the island.
TEST(SnapshotScenes, TheMinimalPanelIsDrawnOnTheIsland) {
    Walk walk;
    const QImage image = walk.to("41-minimal");
    const QSizeF size = NotchModel::shared().size();
    ASSERT_TRUE(Defaults::shared().boolValue("minimal.enabled"));
    EXPECT_NEAR(drawnHeight(image), size.height(), 1);
    // Sampled in the middle column, four fifths of the way down the island; a height of 200 would
    // give row 160. The colour is printed on failure, as it tells what was painted there instead.
    EXPECT_TRUE(dark(image.pixel(500, int(size.height() * 0.8))))
        << QColor(image.pixel(500, int(size.height() * 0.8))).name().toStdString();
}

TEST(SnapshotScenes, StateCarriesOverFromSceneToScene) {
    Walk walk;
    NotchModel& m = NotchModel::shared();
    walk.to("04-call-open");
    // The call of "03-call" is still on while the panel opens.
    EXPECT_TRUE(Calls::shared().active().has_value());
    // The HUDs of the "01" and "02" scenes must have gone, although the call after them stays on.
    EXPECT_FALSE(m.hud().has_value());
    EXPECT_TRUE(m.isOpen());
    EXPECT_EQ(m.tab(), Tab::NowPlaying);
    walk.to("10-tab-home");
    EXPECT_FALSE(Calls::shared().active().has_value());
    // A long stretch of the list lies between, and each check below looks at something that one of
    // those scenes set or had to clear.
    walk.to("46d-pill-visualizer-off");
    // Music from "46-now-playing", the switches of "46c" and no snap zones.
    EXPECT_FALSE(m.isOpen());
    EXPECT_TRUE(NowPlaying::shared().showsActivity());
    EXPECT_EQ(NowPlaying::shared().title(), "Glass Orchard");
    EXPECT_FALSE(WindowDragSnap::shared().active());
    EXPECT_FALSE(Defaults::shared().boolValue("visualizer.enabled"));
    ASSERT_TRUE(m.activity().has_value());
    EXPECT_EQ(m.activity()->kind, Activity::Kind::Music);
}

// Music plays through the scene's time: each pill sings what is due 2.5 s after its position.
TEST(SnapshotScenes, LyricPillsSingTheLineDueAtTheCapture) {
    Walk walk;
    NotchModel& m = NotchModel::shared();
    const QImage lyric = walk.to("47b-pill-lyric");
    // Asked right after the capture, so the line found here is the one the picture should show.
    // The result is a copy and has to be fetched again after each scene.
    auto sung = NowPlaying::shared().sung(now());
    ASSERT_TRUE(sung.has_value());
    EXPECT_EQ(sung->first.text, "Paper boats on the river, I have been counting every single light");
    EXPECT_GT(sung->second, 0);
    EXPECT_TRUE(m.showsLyric());
    EXPECT_FALSE(NowPlaying::shared().artwork().isNull());
    // The pill has grown for the line, in the image too.
    EXPECT_EQ(drawnHeight(lyric), 32 + 28);

    walk.to("47c-pill-interlude");
    sung = NowPlaying::shared().sung(now());
    ASSERT_TRUE(sung.has_value());
    // During an interlude there is still an entry, only with empty text, which differs from having
    // nothing to sing at all.
    EXPECT_TRUE(sung->first.text.isEmpty());

    const QImage backing = walk.to("47d-pill-backing");
    sung = NowPlaying::shared().sung(now());
    ASSERT_TRUE(sung.has_value());
    EXPECT_EQ(sung->first.text, "Sing it low");
    EXPECT_EQ(sung->first.background, QString("we kept on dancing anyway"));
    // 74 rows, 14 more than the 60 of the pill with a single line, to make room for the backing
    // vocals under the main text.
    EXPECT_EQ(drawnHeight(backing), 32 + 42);

    walk.to("47-peek-timer");
    ASSERT_TRUE(m.activity().has_value());
    EXPECT_EQ(m.activity()->kind, Activity::Kind::Timer);
    EXPECT_FALSE(m.peeking());
}

namespace {
// The widget's rectangle in the window lies inside the other's.
bool inside(const QWidget* w, const QWidget* frame, const QWidget* window) {
    // Both rectangles are taken to window coordinates first, because the widgets can have
    // different parents and their own positions would not compare. Touching edges count as inside.
    const QRect r(w->mapTo(window, QPoint()), w->size());
    const QRect f(frame->mapTo(window, QPoint()), frame->size());
    return f.contains(r);
}
} // namespace

// The open panel keeps its size: the mixer's rows and the volume card must fit in it.
TEST(SnapshotScenes, TheMixerAndTheVolumeCardFitTheOpenPanel) {
    Walk walk;
    walk.to("70-mixer");
    const QWidget* window = &walk.session.window();
    const auto* tab = window->findChild<MixerTab*>();
    ASSERT_NE(tab, nullptr);
    // An assertion, not an expectation, because the second row is read by index just below.
    ASSERT_EQ(tab->appRows().size(), 3);
    EXPECT_EQ(tab->appRows()[1].percent->text(), "30%");
    EXPECT_EQ(tab->boostRow()->label()->text(), "150%");
    EXPECT_EQ(tab->outputRows().size(), 2);
    EXPECT_EQ(tab->inputRows().size(), 1);
    for (const MixerTab::AppRow& row : tab->appRows()) {
        // Three parents up from the slider is the area the rows scroll in, and a level outside it
        // would not be seen. The count follows the nesting of the mixer's rows: a layout with one
        // container more or less needs it changed.
        const QWidget* viewport = row.slider->parentWidget()->parentWidget()->parentWidget();
        EXPECT_TRUE(inside(row.percent, viewport, window)) << row.entry.name.toStdString() << ": its level is cut off";
        // Keeps the level from being made to fit by squeezing its slider to nothing.
        EXPECT_GE(row.slider->width(), 40) << row.entry.name.toStdString();
    }

    walk.to("71-hover-volume");
    const auto* card = window->findChild<VolumeHoverCard*>();
    ASSERT_NE(card, nullptr) << "the volume button shows its card";
    EXPECT_EQ(card->boostRow()->label()->text(), "Off");
    const auto* panel = window->findChild<ExpandedView*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(inside(card->parentWidget(), panel, window)) << "the card hangs inside the open panel";
    walk.to("71b-hover-volume-boost");
    // Reads through the pointer found in "71-hover-volume", so it relies on this scene keeping
    // that card. If the scene built a new one, the card would have to be looked up again.
    EXPECT_EQ(card->boostRow()->label()->text(), "200%");
}

// A filtered run starts from the first state, not from what the scenes before would have left.
TEST(SnapshotScenes, AFilteredRunStartsFromTheFirstState) {
    SnapshotSession session(DiagnosticRuns::snapshotStage());
    // Only "47b-pill-lyric" matches. In a full run the music comes from "46-now-playing", so here
    // the pill has nothing to sing and keeps its height of 32 instead of growing to 60.
    for (const Scene& s : Snapshot::select(Snapshot::scenes(), QString("47b"))) session.play(s);
    EXPECT_FALSE(NowPlaying::shared().app().has_value());
    EXPECT_FALSE(NotchModel::shared().showsLyric());
    EXPECT_EQ(NotchModel::shared().size(), QSizeF(197, 32));
}

namespace {
// Puts widgets with different parents into one coordinate system, so that their edges and gaps can
// be compared directly.
QRect inWindow(const QWidget* w, const QWidget* window) { return {w->mapTo(window, QPoint()), w->size()}; }
} // namespace

// A "47" run ends on the header's hover cards: the timer of the scene before is stopped, and the cards
// stand at the trailing edge of a sheet in the middle of the window.
TEST(SnapshotScenes, TheHoverCardSheetLaysTheHeaderCardsOut) {
    SnapshotSession session(DiagnosticRuns::snapshotStage());
    const QList<Scene> run = Snapshot::select(Snapshot::scenes(), QString("47"));
    // Everything below examines the window as the last scene left it, so a scene added after this
    // one under the same prefix must fail here first.
    ASSERT_EQ(run.last().name, "47-hover-cards");
    QImage image;
    for (const Scene& s : run) image = session.play(s);
    EXPECT_FALSE(Snapshot::isFlat(image));
    EXPECT_FALSE(Countdown::shared().running());
    EXPECT_FALSE(Countdown::shared().paused());
    EXPECT_FALSE(NotchModel::shared().peeking());

    const QWidget* window = &session.window();
    const auto* stats = window->findChild<StatsHoverCard*>();
    const auto* outputs = window->findChild<OutputList*>();
    const auto* volume = window->findChild<VolumeHoverCard*>();
    const auto* label = window->findChild<HoverLabel*>();
    // `findChild` gives null for a widget that is missing, and all four are used without further
    // checks.
    ASSERT_TRUE(stats && outputs && volume && label);
    EXPECT_EQ(label->text(), "Clean Keyboard · hold to clean the screen too");
    const QRect s = inWindow(stats, window), o = inWindow(outputs, window), v = inWindow(volume, window),
                l = inWindow(label, window);
    // The statistics card beside the output list, tops aligned, 12 apart; the volume card and the
    // label under them, each 12 below; every row at the trailing edge.
    EXPECT_EQ(o.width(), 440);
    EXPECT_EQ(s.top(), o.top());
    // QRect's `right()` is the last pixel inside, left + width - 1, so the gap needs one taken
    // off: edges at 299 and 312 leave 312 - 299 - 1 = 12 free pixels. `bottom()` works the same
    // way in the next two checks.
    EXPECT_EQ(o.left() - s.right() - 1, 12);
    // The row ends where its taller card ends, whichever of the two that is.
    EXPECT_EQ(v.top() - std::max(s.bottom(), o.bottom()) - 1, 12);
    EXPECT_EQ(l.top() - v.bottom() - 1, 12);
    EXPECT_EQ(v.right(), o.right());
    EXPECT_EQ(l.right(), o.right());
    const QRect sheet = inWindow(label->parentWidget(), window);
    // Two right edges are compared, so the off-by-one cancels out and the difference is the margin
    // itself.
    EXPECT_EQ(sheet.right() - o.right(), 20);
    EXPECT_EQ(o.top() - sheet.top(), 20);
    // The centre of an even-sized rectangle is rounded to a whole pixel, hence the tolerance of
    // one.
    EXPECT_NEAR(sheet.center().x(), window->rect().center().x(), 1);
    EXPECT_NEAR(sheet.center().y(), window->rect().center().y(), 1);
    // The sample machine's two outputs, no Bluetooth devices to connect.
    EXPECT_EQ(outputs->outputs().size(), 2);
    EXPECT_TRUE(outputs->connectable().isEmpty());
    // The label's row is drawn.
    EXPECT_FALSE(Snapshot::isFlat(image.copy(l)));
    // The cards' heights went to the sheet's own island model; the shared island keeps its size.
    EXPECT_EQ(NotchModel::shared().cardHeight(), 0);
    EXPECT_EQ(NotchModel::shared().contentHeight(), 0);
}
