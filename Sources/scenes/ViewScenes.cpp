/*
 * Puts the stand-alone view scenes into one list, joining its own with those built by the other
 * scene files. A scene sets shared models, then gives the window a new root or shows the island,
 * and waits where the content comes from workers. The shared models outlive each scene, so later
 * scenes clear what earlier ones left, such as defaults, banners and agent requests. Moving a
 * scene can therefore change what its neighbours show.
 */
#include "scenes/SceneLists.h"

#include "agents/AIUsage.h"
#include "agents/AIUsageTab.h"
#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "agents/ClaudeLimits.h"
#include "core/Motion.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "desktop/WheelView.h"
#include "diagnostics/SnapshotWindow.h"
#include "island/StatsHoverCard.h"
#include "island/VolumeHoverCard.h"
#include "island/WidgetBoard.h"
#include "media/AudioControls.h"
#include "media/AudioStandIn.h"
#include "media/NowPlaying.h"
#include "media/OutputList.h"
#include "media/VolumeBoost.h"
#include "monitors/BatteryWatch.h"
#include "monitors/SystemStats.h"
#include "notifications/BannerMirror.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "quicktools/launcher/Launcher.h"
#include "timer/Countdown.h"
#include "tools/AddPage.h"
#include "trackers/StockRow.h"
#include "trackers/Stocks.h"
#include "ui/HoverLabel.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace Snapshot {

namespace {

// A sheet on a faint white wash.
class Wash : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Look::white(0.14)); }
};

// The header's hover cards side by side: the statistics card beside the output list, the volume
// card and a hover label under them, all at the trailing edge. The cards ask their own island
// model for room, so the shared island keeps its size for the scenes after this one.
QWidget* hoverCardSheet() {
    auto* page = new QWidget;
    // Qt deletes children in the order they were added, so this sheet and its cards go before the
    // model made next.
    auto* sheet = new Wash(page);
    // Made after the sheet, so it outlives the cards that tell it their height as they go.
    auto* model = new NotchModel(page);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    cards->addWidget(new StatsHoverCard(SystemStats::shared(), *model), 0, Qt::AlignTop);
    // No paired Bluetooth devices, and a close that does nothing.
    auto* outputs = new OutputList([] {}, *model, QList<OutputList::Paired>{});
    outputs->setFixedWidth(440);
    cards->addWidget(outputs, 0, Qt::AlignTop);
    column->addLayout(cards);
    // addLayout takes no alignment, so the row of cards is moved to the right in a second step.
    column->setAlignment(cards, Qt::AlignRight);
    column->addWidget(new VolumeHoverCard(AudioControls::shared(), VolumeBoost::shared()), 0, Qt::AlignRight);
    column->addWidget(new HoverLabel(QStringLiteral("Clean Keyboard · hold to clean the screen too")), 0,
                      Qt::AlignRight);
    auto* centre = new QVBoxLayout(page);
    centre->addWidget(sheet, 0, Qt::AlignCenter);
    return page;
}

// Three watch-list rows over two sample quotes, on black.
QWidget* stockRowsSheet() {
    QList<double> values;
    // Sixty values that climb by 0.1 a step with a wave of 6 either way on top: the first is 340,
    // the last about 350.9.
    for (int i = 0; i < 60; ++i) values << i / 10.0 + 6 * std::sin(i / 7.0) + 340;
    Stocks::Quote a;
    a.name = QStringLiteral("Sample Alpha Inc.");
    a.price = 343.91;
    a.previous = 347.73;
    // Read backwards the series falls, which suits a price below the previous one: 343.91 - 347.73
    // = -3.82.
    a.points = QList<double>(values.crbegin(), values.crend());
    Stocks::Quote b;
    b.name = QStringLiteral("Sample Beta Corporation");
    b.price = 212.4;
    b.previous = 205.1;
    // The forward series scaled down, from 210.8 to about 217.6, rises along with a price that is
    // 7.3 above the previous one.
    for (double v : values) b.points << v * 0.62;
    // Both quotes are in the shared store before the rows are built over it.
    Stocks::shared().setQuote(QStringLiteral("SMPA"), a);
    Stocks::shared().setQuote(QStringLiteral("SMPB"), b);

    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    // With the background filled automatically, the palette's window colour is what the page
    // paints.
    QPalette black = page->palette();
    black.setColor(QPalette::Window, Qt::black);
    page->setPalette(black);
    auto* sheet = new QWidget(page);
    sheet->setFixedWidth(640);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);
    column->addWidget(new StockRow(QStringLiteral("SMPA"), false, Stocks::shared(), sheet));
    column->addWidget(new StockRow(QStringLiteral("SMPB"), false, Stocks::shared(), sheet));
    // The first symbol again with the flag turned on, so the sheet shows both forms of a row over
    // the same quote.
    column->addWidget(new StockRow(QStringLiteral("SMPA"), true, Stocks::shared(), sheet));
    auto* centre = new QVBoxLayout(page);
    centre->addWidget(sheet, 0, Qt::AlignCenter);
    return page;
}

// The scene after the banner scenes starts with no banner up (it has its own root view, but the
// island scenes after it show the island again).
Scene afterBanners(Scene scene) {
    // Wraps the scene under its own name: the banner is cleared first, then the scene's set-up
    // runs. The set-up is copied into the closure because the parameter is gone by the time the
    // scene runs.
    return {scene.name, [setUp = scene.setUp](SnapshotWindow& w) {
                BannerMirror::shared().setCurrent(std::nullopt);
                setUp(w);
            }};
}

} // namespace

// The position in the list decides the order of the run, not the number in a scene's name: 56
// comes before 53 and 52 here. New scenes belong where the state they inherit suits them.
QList<Scene> viewScenes() {
    QList<Scene> scenes{
        {"47-hover-cards",
         [](SnapshotWindow& w) {
             // The timer and the peek live in shared models, so they are reset before the cards
             // are captured.
             Countdown::shared().stop();
             NotchModel::shared().setPeeking(false);
             // The sample machine's outputs, as the mixer scenes show them.
             AudioControls::install(&sampleAudio());
             idleBoostTaps();
             w.setRoot(hoverCardSheet());
             // The statistics card lists the busiest processes once its first listing is in.
             settleUntil([] { return !SystemStats::shared().processes().isEmpty(); });
         }},
    };
    scenes += clipboardScenes();
    scenes += QList<Scene>{
        {"56-add-page",
         [](SnapshotWindow& w) {
             w.showIsland();
             NotchModel::shared().setTab(Tab::Home);
             NotchModel::shared().setPage(HeaderPage::Add);
             NotchModel::shared().setOpen(true);
             // The running applications are listed off the main thread.
             settleUntil([&w] {
                 // Searched for on every turn, because the page may not exist until the island has
                 // opened on it.
                 const auto* page = w.findChild<AddPage*>();
                 return page && page->runningLoaded();
             });
         }},
        {"53-turn-summary",
         [](SnapshotWindow& w) {
             w.showIsland();
             NotchModel::shared().setOpen(false);
             AgentTurns::shared().preview();
         }},
        {"53b-battery-drain",
         [](SnapshotWindow& w) {
             w.showIsland();
             NotchModel::shared().setOpen(false);
             const SummaryCard card = BatteryWatch::card(QStringLiteral("/Applications/Safari.app"), 158, 3);
             Motion::animate([&card] { AgentTurns::shared().setCurrent(card); });
             AgentTurns::shared().armDismiss(5);
         }},
        {"53-limit-warning",
         [](SnapshotWindow& w) {
             w.showIsland();
             NotchModel::shared().setOpen(false);
             // The clock is read once, so the sample limits and the announcement share the same
             // moment.
             const QDateTime now = Clock::current().now();
             ClaudeLimits::announce(QStringLiteral("Session"), ClaudeLimits::sample(now), false, now);
         }},
        {"52-0-scan",
         [](SnapshotWindow&) {
             // A working step without a view of its own: it blocks until the usage scan is over,
             // so the next scene can show the whole tab without waiting.
             QElapsedTimer took;
             took.start();
             AIUsage::shared().refresh(true);
             AIUsage::shared().waitForScan();
             // Nanoseconds to seconds: 1500000000 prints as 1.5.
             std::printf("AI usage scan took %ss\n", qPrintable(QString::number(took.nsecsElapsed() / 1e9)));
             // Output to a pipe or file is buffered; flushing brings the line out now and not at
             // the end of the run.
             std::fflush(stdout);
         }},
        {"52-ai-usage-full",
         [](SnapshotWindow& w) {
             // The whole tab at once, on black: tall enough that nothing scrolls.
             auto* page = new QWidget;
             page->setAutoFillBackground(true);
             QPalette black = page->palette();
             black.setColor(QPalette::Window, Qt::black);
             page->setPalette(black);
             auto* frame = new QWidget(page);
             // The width less the two side margins leaves 684 - 2 * 32 = 620 for the tab.
             frame->setFixedSize(684, 1240);
             frame->setFont(Look::font(13)); // the island's type, as inside the panel
             auto* inner = new QVBoxLayout(frame);
             inner->setContentsMargins(32, 0, 32, 0);
             inner->addWidget(new AIUsageTab(frame));
             auto* centre = new QVBoxLayout(page);
             centre->addWidget(frame, 0, Qt::AlignCenter);
             w.setRoot(page);
         }},
        {"48-stock-rows", [](SnapshotWindow& w) { w.setRoot(stockRowsSheet()); }},
        paletteScene(),
    };
    scenes += lockCardScenes();
    scenes += QList<Scene>{
        {"51-desktop-widgets",
         [](SnapshotWindow& w) {
             // Takes back the five keys written by the lock-card scenes, before the board is
             // built. Removing them, where writing false would store a new choice, lets the normal
             // defaults apply again. A key added to those scenes must be added here too.
             Defaults& d = Defaults::shared();
             for (const char* key : {"lockScreen.layout", "lockScreen.card.activity", "lockScreen.card.sun",
                                     "lockScreen.card.stocks", "lockScreen.card.worldClock"})
                 d.remove(QString::fromLatin1(key));
             w.setRoot(WidgetBoard::make());
             // Ends the countdown that the lock-card scene began, so it doesn't run on into the
             // scenes that follow.
             Countdown::shared().stop();
         }},
        {"52-banner-message",
         [](SnapshotWindow& w) {
             // The scenes before this one put their own root in the window, so the island has to
             // be shown again for the banner.
             w.showIsland();
             NotchModel::shared().setOpen(false);
             BannerMirror::shared().setCurrent(
                 BannerMirror::Banner::make("Messages", "Lani", "are we still on for dinner at 8? 🍜"));
         }},
        {"52-banner-app",
         [](SnapshotWindow&) {
             // Only the banner is replaced; the closed island is the one the scene before has
             // shown.
             BannerMirror::shared().setCurrent(BannerMirror::Banner::make(
                 "Chatvane", "Kit in #design",
                 "New mockups are up in the design file, can you take a look before standup?"));
         }},
        afterBanners(markupScene()),
        agentApprovalScene(),
    };
    scenes += agentQuestionScenes();
    scenes << faceSetupScene();
    scenes += QList<Scene>{
        {"44-launcher-wheel",
         [](SnapshotWindow& w) {
             // Empties the shared queue of agent requests, so none is left over from the scenes
             // before.
             AgentHook::shared().setQueue({});
             // The launcher's default entries are found off the main thread.
             settleUntil([] { return Launcher::shared().ready(); });
             auto* page = new QWidget;
             auto* centre = new QVBoxLayout(page);
             // The launcher's applications are read once, as the wheel is built, which is why the
             // wait for them comes first.
             centre->addWidget(
                 new WheelView(WheelApp::load(
                     Launcher::shared().apps(), RunningApps::list(),
                     [](const QString& p) { return DesktopEntries::read(p); }, QCoreApplication::applicationPid())),
                 0, Qt::AlignCenter);
             w.setRoot(page);
         }},
        {"05-virtual-notch",
         [](SnapshotWindow& w) {
             w.showIsland();
             // A turn card and agent requests can outlast their scenes; both are cleared so the
             // closed island shows the music.
             AgentTurns::shared().close();
             AgentHook::shared().setQueue({});
             // This size stays in the shared model, and the open scene that follows relies on it.
             NotchModel::shared().setNotch(QSizeF(190, 24));
             NotchModel::shared().setOpen(false);
             NowPlaying::shared().setTrack(QStringLiteral("Music"), QStringLiteral("Tin Lantern"),
                                           QStringLiteral("VELVETHARBOR"));
             NowPlaying::shared().setPlaying(true);
         }},
        {"05b-virtual-notch-open",
         [](SnapshotWindow&) {
             // Continues from the scene before: the island, the notch size and the playing track
             // are already in place, and only the tab and the open state change.
             NotchModel::shared().setTab(Tab::Home);
             NotchModel::shared().setOpen(true);
         }},
    };
    return scenes;
}

} // namespace Snapshot
