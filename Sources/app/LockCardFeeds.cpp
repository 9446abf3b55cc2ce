/*
 * Gathers the state of the shared models for the lock-screen cards, both inside this program and
 * for a saver in another process. readModels copies everything into one reading and subscribe
 * reports that something in it may have changed. lockCardFeed hands both to local cards together
 * with actions and widget factories. lockFeedSnapshot adds rings, notch, screen and settings to
 * the same reading, and serveLockFeed gives that function to a server which is told of each
 * change.
 */
#include "app/LockCardFeeds.h"

#include "calendar/Agenda.h"
#include "core/NotchModel.h"
#include "core/ShowOn.h"
#include "island/NotchShape.h"
#include "lockscreen/LockFeed.h"
#include "lockscreen/LockFeedServer.h"
#include "media/Bars.h"
#include "media/NowPlaying.h"
#include "monitors/Battery.h"
#include "monitors/BatteryDevices.h"
#include "monitors/Weather.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Screens.h"
#include "timer/Countdown.h"
#include "trackers/ActivityRings.h"
#include "trackers/ActivityTracker.h"
#include "trackers/FocusModes.h"
#include "trackers/Stocks.h"

#include <QScreen>

namespace {

// Builds the whole reading anew on each call and keeps nothing between calls. The braces fill the
// fields by position, so the order of values here has to match the order of the fields in
// LockFeed.
LockFeed::Reading readModels() {
    LockFeed::Reading r;
    const NowPlaying& np = NowPlaying::shared();
    r.music = {np.app(), np.title(), np.artist(), np.playing(), np.artwork()};
    const Countdown& t = Countdown::shared();
    r.timer = {t.running(), t.paused(), t.remaining(), t.progress()};
    const Agenda& agenda = Agenda::shared();
    // With no next event r.next stays unset, and r.focus likewise without an active mode, so a
    // card can tell "none" from an empty title.
    if (const std::optional<Agenda::Event> e = agenda.next())
        r.next = LockFeed::Event{e->title, e->start, e->end, e->allDay};
    for (const Agenda::Reminder& reminder : agenda.reminders()) r.reminders.append({reminder.title, reminder.due});
    if (const std::optional<FocusModes::Mode> mode = FocusModes::shared().activeMode())
        r.focus = LockFeed::Focus{mode->name, mode->symbol};
    const Weather& w = Weather::shared();
    r.weather = {w.temp(), Weather::symbol(w.code(), w.isDay()), w.sunrise(), w.sunset()};
    const Battery& b = Battery::shared();
    r.battery = {b.available(), b.percent(), b.plugged(), b.symbol()};
    for (const BatteryDevices::Device& d : BatteryDevices::shared().devices())
        r.accessories.append({d.name, d.percent, BatteryDevices::symbol(d.kind, d.name)});
    const Stocks& stocks = Stocks::shared();
    r.stocks = stocks.symbols();
    // Quotes are keyed by symbol and kept apart from the symbol list: a symbol without a quote is
    // in r.stocks but has no entry in r.quotes.
    for (auto it = stocks.quotes().cbegin(); it != stocks.quotes().cend(); ++it)
        r.quotes.insert(it.key(), {it->price, it->previous});
    r.mm = ActivityTracker::shared().today().mm;
    return r;
}

// The callback carries no detail of what changed, so a receiver has to read everything again. The
// connections belong to the context object and end when it is destroyed. A model newly read in
// readModels needs its signal added here, or its changes go unnoticed.
void subscribe(QObject* context, std::function<void()> changed) {
    NowPlaying* np = &NowPlaying::shared();
    // A braced list in a range-for needs elements of one type, so a signal with a different
    // signature has to be connected outside this loop.
    for (auto signal :
         {&NowPlaying::appChanged, &NowPlaying::titleChanged, &NowPlaying::artistChanged, &NowPlaying::artworkChanged})
        QObject::connect(np, signal, context, changed);
    QObject::connect(np, &NowPlaying::playingChanged, context, changed);
    Countdown* t = &Countdown::shared();
    QObject::connect(t, &Countdown::runningChanged, context, changed);
    QObject::connect(t, &Countdown::remainingChanged, context, changed);
    QObject::connect(t, &Countdown::totalChanged, context, changed);
    QObject::connect(&Agenda::shared(), &Agenda::changed, context, changed);
    QObject::connect(&FocusModes::shared(), &FocusModes::activeChanged, context, changed);
    QObject::connect(&Weather::shared(), &Weather::changed, context, changed);
    QObject::connect(&Battery::shared(), &Battery::changed, context, changed);
    QObject::connect(&BatteryDevices::shared(), &BatteryDevices::changed, context, changed);
    QObject::connect(&Stocks::shared(), &Stocks::changed, context, changed);
    QObject::connect(&ActivityTracker::shared(), &ActivityTracker::changed, context, changed);
}

} // namespace

// The functions capture nothing and look up the shared models when they are called, so building
// the feed starts no reading and the copies handed out stay valid.
LockFeed lockCardFeed() {
    LockFeed f;
    f.read = readModels;
    f.playPause = [] { NowPlaying::shared().playPause(); };
    f.refreshIfStale = [] { BatteryDevices::shared().refreshIfStale(); };
    f.reloadAgenda = [] { Agenda::shared().reload(); };
    f.rings = [](double side, QWidget* parent) -> QWidget* {
        return new ActivityRings(ActivityTracker::shared(), side, parent);
    };
    f.bars = [](QWidget* parent) -> QWidget* { return new Bars(true, false, false, parent); };
    f.outline = [](const QRectF& rect, double top, double bottom) { return NotchShape{top, bottom}.path(rect); };
    f.subscribe = subscribe;
    return f;
}

void registerLockCardFeed() { LockFeed::install(lockCardFeed()); }

// Runs whenever the server asks for a snapshot, so it has to read the current state and not cache
// any of it.
LockFeedWire::Snapshot lockFeedSnapshot() {
    LockFeedWire::Snapshot s;
    s.reading = readModels();
    const ActivityRings::Progress rings =
        ActivityRings::progress(ActivityTracker::shared().today(), FocusSessions::shared().count());
    s.rings = {rings.move, rings.type, rings.focus};
    s.notch = NotchModel::shared().notch();
    // Without a matching screen s.screen keeps its default value.
    if (QScreen* screen = Screens::notchScreen(ShowOn::chosen())) {
        // The saver's window is placed in the X server's pixels.
        const QRect g = screen->geometry();
        const qreal r = screen->devicePixelRatio();
        // Sizes are multiplied by the pixel ratio and rounded: a width of 1280 at ratio 1.5
        // becomes 1920.
        s.screen = QRect(qRound(g.x() * r), qRound(g.y() * r), qRound(g.width() * r), qRound(g.height() * r));
    }
    const Defaults& d = Defaults::shared();
    // Joins the registered and the stored keys, so a setting the user has not touched is sent with
    // its default. A key in both lists would be looked up twice without the removal of duplicates.
    QStringList keys = d.registeredDefaults().keys() + d.snapshot().keys();
    keys.removeDuplicates();
    for (const QString& key : keys)
        if (LockFeedWire::isSetting(key)) s.settings.insert(key, d.object(key));
    return s;
}

void serveLockFeed() {
    // The static's initialiser runs on the first call alone; later calls neither build a second
    // server nor connect again. The server has no parent and is not deleted, so it lasts until the
    // process ends.
    static LockFeedServer* server = [] {
        auto* out = new LockFeedServer(lockFeedSnapshot);
        const auto changed = [out] { out->changed(); };
        subscribe(out, changed);
        // The snapshot holds more than the reading, so focus sessions, the notch and the settings
        // need connections beyond those made by subscribe.
        QObject::connect(&FocusSessions::shared(), &FocusSessions::changed, out, changed);
        QObject::connect(&NotchModel::shared(), &NotchModel::notchChanged, out, changed);
        QObject::connect(&Defaults::shared(), &Defaults::changed, out, [changed](const QString& key) {
            // Other settings are filtered out to spare needless updates. showOn is let through
            // because the snapshot also carries the chosen screen.
            if (LockFeedWire::isSetting(key) || key == QLatin1String("showOn")) changed();
        });
        QString why;
        // A failure to listen is only logged; the rest of the program runs on without the feed.
        if (!out->listen(LockFeedServer::socketPath(), &why))
            qInfo("The lock-screen saver cannot be fed: %s", qPrintable(why));
        return out;
    }();
    Q_UNUSED(server);
}
