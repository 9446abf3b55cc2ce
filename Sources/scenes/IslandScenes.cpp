#include "scenes/SceneLists.h"

#include "calendar/Agenda.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "desktop/WindowDragSnap.h"
#include "diagnostics/SnapshotWindow.h"
#include "island/HeaderButton.h"
#include "island/PortsPage.h"
#include "media/AppVolumes.h"
#include "media/AudioStandIn.h"
#include "media/Calls.h"
#include "media/MixerTab.h"
#include "media/NowPlaying.h"
#include "media/VolumeBoost.h"
#include "monitors/Battery.h"
#include "monitors/Devices.h"
#include "monitors/SystemStats.h"
#include "platform/files/Defaults.h"
#include "quicktools/calculator/CalcHistory.h"
#include "quicktools/calculator/CalculatorTab.h"
#include "quicktools/notes/Notes.h"
#include "quicktools/search/Engines.h"
#include "quicktools/todo/Todos.h"
#include "timer/Countdown.h"
#include "trackers/ActivityRings.h"
#include "trackers/ActivityTracker.h"
#include "ui/HoverCard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

namespace Snapshot {

// Runs the event loop until the condition holds or the time is up. The condition is tested first,
// so one that already holds returns without handling an event. The caller isn't told about a
// timeout and must check again if it matters.
void settleUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from spinning at full load when no events are pending,
        // and gives worker threads time to finish.
        QThread::msleep(5);
    }
}

// Devices and applications of a sample machine: two outputs, one input, three applications.
AudioStandIn& sampleAudio() {
    // Built once and never deleted, so references to it stay valid to the end of the process.
    // Changes a scene makes to it are still there for the next one.
    static AudioStandIn* audio = [] {
        auto* a = new AudioStandIn;
        // The last two arguments, 1 and 2, are the ids of the built-in output and the built-in
        // microphone in this list.
        a->setDevices({{1, QStringLiteral("Built-in Audio Analog Stereo"), true, false, {}},
                       {3, QStringLiteral("USB Headset"), true, false, {}},
                       {2, QStringLiteral("Built-in Microphone"), false, true, {}}},
                      1, 2);
        a->setVolume(0.62);
        return a;
    }();
    return *audio;
}

// No sound server in the snapshot mode: a boost tap that covers nothing shows the boost's face.
void idleBoostTaps() {
    // The replacement ignores which applications were selected and uses only the gain. The scenes
    // install it before they set a boost, so that a tap made for that boost comes from here.
    VolumeBoost::shared().makeTap = [](AppTap::Selects, float gain) {
        return AppTap::idle(gain, QStringLiteral("Lumbra Boost"));
    };
}

namespace {

NotchModel& island() { return NotchModel::shared(); }
void set(const QString& key, bool on) { Defaults::shared().set(key, on); }

QColor named(NamedColor c) { return NamedColors::color(c); }

void openOn(Tab tab) {
    // The header page is left as it is; scenes that need the tab itself visible clear the page
    // first.
    island().setTab(tab);
    island().setOpen(true);
}

NowPlaying& music() { return NowPlaying::shared(); }

// A sample track playing from that position; playing is set after the position, as a player
// reports it, so the lyric clock runs from there.
void play(const QString& title, double duration, double position) {
    music().setTrack(QStringLiteral("Music"), title, QStringLiteral("VELVETHARBOR"));
    music().setDuration(duration);
    music().setPosition(position);
    music().setPlaying(true);
}

LyricLine line(double time, const QString& text, std::optional<QString> background = std::nullopt) {
    return LyricLine::plain(time, text, std::move(background));
}

void lyrics(const QList<LyricLine>& lines, double position) {
    // The lines go in before the position, so the position is set against the new lines and not
    // those of the previous scene.
    music().setLyricLines(lines);
    music().setPosition(position);
}

// 64 × 64, pink to orange at 45 degrees (from the bottom-left corner to the top-right one).
QImage sampleArtwork() {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // Image coordinates grow downwards, so (0, 64) is the bottom-left corner and (64, 0) the
    // top-right one.
    QLinearGradient g(QPointF(0, 64), QPointF(64, 0));
    g.setColorAt(0, NamedColors::color(NamedColor::Pink));
    g.setColorAt(1, NamedColors::color(NamedColor::Orange));
    p.fillRect(image.rect(), g);
    return image;
}

// The quick tools with what a user would have in them, so the scenes show filled views.
void sampleToolData(Tab tab) {
    // Tabs without sample data fall to the default and keep whatever their shared objects hold.
    switch (tab) {
    case Tab::Calculator:
        CalcHistory::shared().setEntries({"2+3*4 = 14", "12%*80 = 9.6", "sqrt(2) = 1.414213562", "2^10 = 1024"});
        break;
    case Tab::Notes:
        Notes::shared().setText("Call the printer about the proofs\nIdeas for the talk:\n- start with the demo\n"
                                "- keep it under ten minutes");
        break;
    case Tab::Todo: {
        const QList<TodoItem> items{{QUuid::createUuid(), "Send the invoice", false},
                                    {QUuid::createUuid(), "Book the train to Lyon", false},
                                    {QUuid::createUuid(), "Water the plants", true}};
        Todos::shared().setItems(items);
        break;
    }
    case Tab::Search:
        // Custom engines are cleared so that the picture doesn't depend on the user's own, and the
        // selection below names one explicitly.
        Engines::shared().setCustom({});
        Defaults::shared().set("search.selected", "Google");
        Defaults::shared().set("search.recents", QStringList{"lumbra", "weather lyon", "qt6 qtextlayout"});
        break;
    case Tab::Activity:
        ActivityTracker::shared().showSample(
            {3482,
             1209,
             46300,
             {{"XTerm", 5400}, {"Files", 2520}, {"Firefox", 1810}, {"Text Editor", 900}, {"Calculator", 240}}});
        // The count is supplied as a function, replaced here by one that returns a constant, so
        // the scene doesn't depend on recorded sessions.
        FocusSessions::shared().setCount([] { return 2; });
        break;
    case Tab::Rolleo:
        Defaults::shared().set("rolleo.script", "Good evening, and thank you all for coming.\nTonight I want to talk "
                                                "about three small ideas that changed how we work.");
        break;
    default: break;
    }
}

// The calculator's line with a sum being typed, its value beside it.
void typeSum(SnapshotWindow& window) {
    // The calculator may not exist right after the tab is chosen, so the loop runs for up to 2
    // seconds until it turns up.
    settleUntil([&] { return window.findChild<CalculatorTab*>() != nullptr; }, 2000);
    // Looked up again because the wait may have timed out; without a calculator nothing is typed
    // and the scene goes on.
    if (auto* calculator = window.findChild<CalculatorTab*>()) calculator->input()->setText("2+3*4");
}

// A week of a sample calendar and three open reminders, one of them late and one undated.
void sampleAgenda() {
    const QDate today = QDate::currentDate();
    // Times are relative to the current day, so the agenda looks the same whenever the scenes run:
    // at(-1, 17, 0) is yesterday at 17:00 and at(1, 9, 30) tomorrow at 9:30.
    const auto at = [&](int day, int hour, int minute) { return QDateTime(today.addDays(day), QTime(hour, minute)); };
    const QColor work = named(NamedColor::Blue), home = named(NamedColor::Orange), team = named(NamedColor::Purple);
    const auto event = [](QString id, QString title, QDateTime start, QDateTime end, QColor color, QString notes = {}) {
        Agenda::Event e;
        e.id = id;
        e.title = title;
        e.start = start;
        e.end = end;
        e.color = color;
        // Empty notes leave the event's field untouched, so an event without notes differs from
        // one with an empty text.
        if (!notes.isEmpty()) e.notes = notes;
        return e;
    };
    // The all-day event runs from tomorrow's midnight to the midnight after it, which covers
    // exactly one calendar day.
    Agenda::Event offsite = event("offsite", "Team offsite", at(1, 0, 0), at(2, 0, 0), team,
                                  "Agenda and dial-in: https://meet.google.com/abc-defg-hij");
    offsite.allDay = true;
    Agenda::shared().setAccess(true, true);
    // The id "standup" occurs twice, today and tomorrow, as with occurrences of a repeating event.
    // Code that uses these events can't take the id alone as unique.
    Agenda::shared().setEvents({
        event("standup", "Standup", at(0, 9, 30), at(0, 9, 45), work, "Join: https://zoom.us/j/5550100"),
        event("review", "Design review", at(0, 14, 0), at(0, 15, 0), work, "Room 4 · https://example.com/deck"),
        event("gym", "Gym", at(0, 18, 30), at(0, 19, 30), home),
        offsite,
        event("standup", "Standup", at(1, 9, 30), at(1, 9, 45), work, "Join: https://zoom.us/j/5550100"),
        event("lunch", "Lunch with Sam", at(1, 12, 30), at(1, 13, 30), home),
        event("dentist", "Dentist", at(3, 16, 0), at(3, 16, 45), home),
    });
    const auto reminder = [](QString id, QString title, std::optional<QDateTime> due, QString list) {
        Agenda::Reminder r;
        r.id = id;
        r.title = title;
        r.due = due;
        // The list's id is its title with a file ending, so "Work" gives "Work.ics".
        r.listId = list + ".ics";
        r.listTitle = list;
        return r;
    };
    Agenda::shared().setReminders({
        reminder("invoice", "Send the March invoice", at(-1, 17, 0), "Work"),
        reminder("mom", "Call mom", at(1, 18, 0), "Reminders"),
        reminder("milk", "Buy oat milk", std::nullopt, "Groceries"),
    });
}

// Tab scenes are numbered by declaration order plus 10; the camera mirror has none.
QList<Scene> tabScenes() {
    QList<Scene> out;
    const QList<Tab>& tabs = Tabs::allCases();
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const Tab tab = tabs[i];
        // The skipped tab still uses up its index, so the tabs after it keep the number their
        // position gives them.
        if (tab == Tab::Mirror) continue;
        // The number is at least two digits wide: the tab at index 0 gets the prefix "10-tab-",
        // the one at index 5 "15-tab-".
        const QString name = QString("%1-tab-%2").arg(i + 10, 2, 10, QChar('0')).arg(Tabs::rawName(tab));
        // The tab is captured by value because the scene's function runs long after this loop has
        // ended.
        out << Scene{name, [tab](SnapshotWindow& window) {
                         // A call, a HUD or a page left by an earlier scene would change the
                         // picture, so all three are cleared before the tab is filled and opened.
                         Calls::shared().setActive(std::nullopt);
                         island().setHUD(std::nullopt);
                         island().setPage(std::nullopt);
                         sampleToolData(tab);
                         prepareQuickToolTab(tab);
                         if (tab == Tab::Calendar || tab == Tab::Reminders) sampleAgenda();
                         openOn(tab);
                         if (tab == Tab::Calculator) typeSum(window);
                         // Capturing the window by reference is fine here, since the wait ends
                         // before this function returns.
                         settleUntil([tab, &window] { return quickToolTabLoaded(tab, window); });
                     }};
    }
    return out;
}

// A page reads the system on workers when it shows: BlueZ for the battery page, the process list
// for the statistics page, the sockets for the ports page.
bool pageLoaded(const SnapshotWindow& window, HeaderPage page) {
    switch (page) {
    // The em dash is read as "no answer yet"; any other text ends the wait.
    case HeaderPage::Battery: return Devices::shared().airPods() != QStringLiteral("—");
    case HeaderPage::Stats: return !SystemStats::shared().processes().isEmpty();
    case HeaderPage::Ports: {
        // The page may not have been built yet; a null result counts as still loading, so the wait
        // goes on.
        const auto* ports = window.findChild<PortsPage*>();
        return ports && !ports->loading();
    }
    case HeaderPage::Add: return true;
    }
    // Reached only for a value outside the listed pages; such a page isn't waited for.
    return true;
}

Scene pageScene(HeaderPage page) {
    return {"40-page-" + HeaderPages::rawName(page), [page](SnapshotWindow& window) {
                island().setTab(Tab::Home);
                island().setPage(page);
                island().setOpen(true);
                settleUntil([&window, page] { return pageLoaded(window, page); });
            }};
}

// An application icon as a file: a rounded square in the colour.
QString sampleIcon(const QString& name, NamedColor color) {
    // One temporary folder serves all icons. Being static, it lasts until the program exits and
    // then removes itself, so the returned paths stay usable throughout the run.
    static QTemporaryDir dir;
    const QString path = dir.path() + '/' + name + ".png";
    QImage image(36, 36, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(named(color));
    p.drawRoundedRect(QRectF(2, 2, 32, 32), 8, 8);
    // The painter must let go of the image before it is saved, so that all drawing is finished.
    p.end();
    image.save(path);
    return path;
}

// The third entry has an empty icon path, so the list also shows an application without an icon.
// Callers pick entries by index, so the order matters.
QList<AppVolumes::Entry> sampleApps() {
    return {{QStringLiteral("com.spotify.client"),
             QStringLiteral("Spotify"),
             sampleIcon("spotify", NamedColor::Green),
             {11},
             {501}},
            {QStringLiteral("org.mozilla.firefox"),
             QStringLiteral("Firefox"),
             sampleIcon("firefox", NamedColor::Orange),
             {12},
             {502}},
            {QStringLiteral("mpv"), QStringLiteral("mpv"), QString(), {13}, {503}}};
}

// The pointer rests on the header's volume button (its card shows once the scene's clock moves
// on), or leaves it.
void hoverVolume(SnapshotWindow& window, bool over) {
    // The header builds its buttons on the next turns of the loop.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    for (auto* button : window.findChildren<HeaderButton*>()) {
        // The volume button is recognised by its help text, which may be either word depending on
        // the mute state. Renaming those labels would make this loop skip the button without any
        // error.
        if (button->help() != QLatin1String("Mute") && button->help() != QLatin1String("Unmute")) continue;
        // Its hover label is never drawn; the volume card is.
        for (auto* card : button->findChildren<HoverCard*>(QString(), Qt::FindDirectChildrenOnly))
            card->setOverAnchor(over);
    }
}

QList<Scene> mixerScenes() {
    return {
        {"70-mixer",
         [](SnapshotWindow&) {
             WindowDragSnap::shared().setActive(false);
             AudioControls::install(&sampleAudio());
             // The sample list stays: there is no sound server to rebuild it from.
             AppVolumes::shared().hold();
             const auto apps = sampleApps();
             // The list is published after the hold, and the same local copy then supplies the
             // entry whose volume is set: apps[1] is Firefox, put at 0.3.
             AppVolumes::shared().publish(apps);
             AppVolumes::shared().set(0.3, apps[1]);
             idleBoostTaps();
             VolumeBoost::shared().set(1.5);
             island().setPage(std::nullopt);
             openOn(Tab::Mixer);
         }},
        {"70b-mixer-nothing-playing", [](SnapshotWindow&) { AppVolumes::shared().publish({}); }},
        {"71-hover-volume",
         [](SnapshotWindow& window) {
             AudioControls::install(&sampleAudio());
             idleBoostTaps();
             // Takes the boost back from the 1.5 of "70-mixer", so the card is first seen at 1.0;
             // the next scene raises it to 2.0 with the card still open.
             VolumeBoost::shared().set(1.0);
             set("btn.volume", true);
             island().setPage(std::nullopt);
             openOn(Tab::Mixer);
             hoverVolume(window, true);
         }},
        {"71b-hover-volume-boost", [](SnapshotWindow&) { VolumeBoost::shared().set(2.0); }},
    };
}

} // namespace

// The mixer and volume-card scenes are this program's own: they come after the tour, under a
// prefix of their own, so the prefixes of the others select what they always did.
QList<Scene> scenes() { return islandScenes() + viewScenes() + tourScenes() + mixerScenes(); }

// Scenes that set little take the rest from their predecessors: "46e" only turns peeking on and
// needs the island that "46d" closed. Moving or removing an entry can therefore change the
// pictures after it.
QList<Scene> islandScenes() {
    QList<Scene> list{
        {"00-closed", [](SnapshotWindow&) { island().setOpen(false); }},
        {"01-hud-volume",
         [](SnapshotWindow&) { island().setHUD(HUD::levelHUD("speaker.wave.2.fill", 0.6, named(NamedColor::Green))); }},
        {"02-hud-download",
         [](SnapshotWindow&) {
             island().setHUD(HUD::message("arrow.down.circle.fill", "report.pdf", named(NamedColor::Green)));
         }},
        {"02c-hud-charging",
         [](SnapshotWindow&) {
             // The pill as plugging in posts it, on the scenes' battery (52 %, 141 min to full).
             island().setHUD(
                 HUD::message("battery.100percent.bolt", Battery::shared().chargeText(), named(NamedColor::Green)));
         }},
        {"02d-hud-drain-charger", [](SnapshotWindow&) { island().setHUD(Battery::drainHUD(island())); }},
        {"02b-hud-long",
         [](SnapshotWindow&) {
             island().setHUD(HUD::message("bell.fill",
                                          "Pull request #42: Fix the notch pill so long notifications show in full "
                                          "instead of being cut off",
                                          named(NamedColor::Blue)));
         }},
        {"03-call",
         [](SnapshotWindow&) {
             island().setHUD(std::nullopt);
             // The call starts 754 seconds in the past, so its running time reads about 12 minutes
             // 34 seconds.
             Calls::shared().setActive(Calls::Call{"Callvane", "sample.callvane", now().addSecs(-754)});
         }},
        {"04-call-open", [](SnapshotWindow&) { openOn(Tab::NowPlaying); }},
    };
    // The tab scenes clear the HUD and the call themselves, so the ones above leave nothing behind
    // in them.
    list += tabScenes();
    // The add page has a scene of its own among the views ("56-add-page").
    for (HeaderPage page : {HeaderPage::Battery, HeaderPage::Stats, HeaderPage::Ports}) list << pageScene(page);
    list += QList<Scene>{
        {"41-minimal",
         [](SnapshotWindow&) {
             // Closes the page that the last page scene left open before the minimal header is
             // switched on.
             island().setPage(std::nullopt);
             island().setTab(Tab::Clipboard);
             set("minimal.enabled", true);
         }},
        {"42-beside-notch",
         [](SnapshotWindow&) {
             set("minimal.enabled", false);
             set("header.besideNotch", true);
             island().setTab(Tab::Home);
         }},
        {"43-snap-zones",
         [](SnapshotWindow&) {
             set("header.besideNotch", false);
             island().setOpen(false);
             // Snapping stays active with a hovered zone after this scene; later scenes have to
             // turn both off themselves.
             WindowDragSnap::shared().setActive(true);
             WindowDragSnap::shared().setHovered(SnapZone::TopLeft);
         }},
    };
    list += QList<Scene>{
        {"46-now-playing",
         [](SnapshotWindow& window) {
             // Takes the pointer off the volume button, so its card can't cover the player.
             hoverVolume(window, false);
             play(QStringLiteral("Glass Orchard"), 206, 57);
             WindowDragSnap::shared().setActive(false);
             // Clears the zone that "43-snap-zones" marked as hovered, along with the active state
             // above.
             WindowDragSnap::shared().setHovered(std::nullopt);
             island().setPage(std::nullopt);
             openOn(Tab::NowPlaying);
         }},
        {"46-now-playing-outputs", [](SnapshotWindow&) { island().setShowOutputs(true); }},
        {"46b-now-playing-lyrics-on",
         [](SnapshotWindow&) {
             island().setShowOutputs(false);
             set("lyrics.enabled", true);
             set("visualizer.enabled", true);
             // Position 52 lies between the lines at 50 and 70, so the first line is the one being
             // sung.
             lyrics({line(50, "Paper boats on the river, I have been counting"), line(70, "Next")}, 52);
         }},
        {"46c-now-playing-switches-off",
         [](SnapshotWindow&) {
             set("lyrics.enabled", false);
             set("visualizer.enabled", false);
         }},
        {"46d-pill-visualizer-off", [](SnapshotWindow&) { island().setOpen(false); }},
        {"46e-peek-visualizer-off", [](SnapshotWindow&) { island().setPeeking(true); }},
        {"46f-now-playing-no-lyrics",
         [](SnapshotWindow&) {
             island().setPeeking(false);
             set("lyrics.enabled", true);
             set("visualizer.enabled", true);
             // Lyrics are enabled but the track has no lines, which is a different case from the
             // switch being off in "46c".
             music().setLyricLines({});
             openOn(Tab::NowPlaying);
         }},
        {"47-peek-music",
         [](SnapshotWindow&) {
             island().setOpen(false);
             island().setShowOutputs(false);
             WindowDragSnap::shared().setActive(false);
             play(QStringLiteral("Tin Lantern"), 200, 80);
             island().setPeeking(true);
         }},
        {"47b-pill-lyric",
         [](SnapshotWindow&) {
             island().setPeeking(false);
             set("lyrics.enabled", true);
             set("lyrics.onPill", true);
             // The artwork stays set through the following pill scenes, until "47-peek-timer"
             // clears it.
             music().setArtwork(sampleArtwork());
             lyrics({line(3, "Paper boats on the river, I have been counting every single light"), line(9, "Next")},
                    5.5);
         }},
        {"47c-pill-interlude",
         [](SnapshotWindow&) {
             // Position 16 is 15 seconds after the first line and 24 before the next, so the pill
             // is caught in a long gap between lines.
             lyrics({line(1, "Carry me over the hill"), line(40, "Hey there")}, 16);
         }},
        {"47d-pill-backing",
         [](SnapshotWindow&) {
             // Position 9.5 is half a second ahead of the line at 10, the only sample line that
             // carries a backing text.
             lyrics({line(10, "Sing it low", "we kept on dancing anyway"), line(40, "Next")}, 9.5);
         }},
        {"47-peek-timer",
         [](SnapshotWindow&) {
             music().setLyricLines({});
             music().setArtwork({});
             // Only the player is removed; title and artist are passed back unchanged. With the
             // lines, artwork and playing state also cleared, the music no longer competes with
             // the timer for the peek.
             music().setTrack(std::nullopt, music().title(), music().artist());
             music().setPlaying(false);
             // The mode is chosen before the countdown begins, so that it starts as a timer.
             Countdown::shared().setMode(Countdown::Mode::Timer);
             Countdown::shared().begin(1500);
         }},
    };
    return list;
}

} // namespace Snapshot
