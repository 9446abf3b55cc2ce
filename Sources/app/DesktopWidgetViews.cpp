/*
 * Connects the desktop widgets to the app's models through feeds, which are structs of closures. A
 * widget calls read for a snapshot of plain values, and subscribe ties its callback to the model's
 * change signals, after which it can read again. The feeds keep no copy of the data. Those that
 * take a model capture it by reference, so the model must outlive each copy of the feed.
 * registerDesktopWidgets() files one factory per widget name, built over the shared models.
 */
#include "app/DesktopWidgetViews.h"

#include "calendar/Agenda.h"
#include "media/NowPlaying.h"
#include "monitors/Battery.h"
#include "monitors/BatteryDevices.h"
#include "monitors/SystemStats.h"
#include "monitors/Weather.h"
#include "monitors/WeatherCard.h"
#include "platform/files/Defaults.h"
#include "quicktools/notes/Notes.h"
#include "timer/Countdown.h"
#include "trackers/ActivityRings.h"
#include "trackers/ActivityTracker.h"
#include "trackers/StockRow.h"
#include "trackers/Stocks.h"
#include "widgets/ActivityWidgets.h"
#include "widgets/CalendarWidget.h"
#include "widgets/DesktopWidget.h"
#include "widgets/MonthWidget.h"
#include "widgets/NotesWidget.h"
#include "widgets/NowPlayingWidget.h"
#include "widgets/RemindersWidget.h"
#include "widgets/StatusWidgets.h"
#include "widgets/StocksWidget.h"
#include "widgets/SunWidget.h"
#include "widgets/WeatherWidget.h"

namespace {

BatteriesFeed batteriesFeed() {
    BatteriesFeed f;
    f.read = [] {
        const Battery& b = Battery::shared();
        BatteriesFeed::Reading r;
        // Without a battery percent keeps its default, so the widget can tell "no battery" from an
        // empty one. The accessories are listed either way.
        if (b.available()) r.percent = b.percent();
        r.plugged = b.plugged();
        for (const BatteryDevices::Device& d : BatteryDevices::shared().devices())
            r.accessories.append({BatteryDevices::symbol(d.kind, d.name), d.percent});
        return r;
    };
    f.refreshIfStale = [] { BatteryDevices::shared().refreshIfStale(); };
    // In each feed's subscribe, context bounds the connections: Qt drops them when that object is
    // destroyed, so changed isn't called for a widget that has gone. Pass an object that lives no
    // longer than what changed refers to.
    f.subscribe = [](QObject* context, std::function<void()> changed) {
        // Two models feed this one reading, so a change in either has to trigger a new read.
        QObject::connect(&Battery::shared(), &Battery::changed, context, changed);
        QObject::connect(&BatteryDevices::shared(), &BatteryDevices::changed, context, changed);
    };
    return f;
}

SystemFeed systemFeed() {
    SystemFeed f;
    f.read = [] {
        const SystemStats& s = SystemStats::shared();
        // Filled by position: the order must match the fields of SystemFeed::Reading, and swapping
        // two values of the same type would still compile.
        return SystemFeed::Reading{
            s.cpu(), s.memory(), s.disk(), SystemStats::temp(s.cpuTemp()), SystemStats::temp(s.gpuTemp()), s.fans()};
    };
    f.poll = [] { SystemStats::shared().poll(); };
    f.subscribe = [](QObject* context, std::function<void()> changed) {
        QObject::connect(&SystemStats::shared(), &SystemStats::changed, context, changed);
    };
    return f;
}

TimerFeed timerFeed(Countdown& c) {
    TimerFeed f;
    f.read = [&c] {
        // Translates the model's enum into the widget's own. Whatever is neither Focus nor Rest
        // becomes Timer, so a mode added to Countdown would show as a plain timer until it gets a
        // case here.
        const TimerFeed::Mode mode = c.mode() == Countdown::Mode::Focus  ? TimerFeed::Mode::Focus
                                     : c.mode() == Countdown::Mode::Rest ? TimerFeed::Mode::Rest
                                                                         : TimerFeed::Mode::Timer;
        return TimerFeed::Reading{c.running(), c.paused(), c.progress(), c.remaining(), mode};
    };
    f.toggle = [&c] { c.headerToggle(); };
    f.stop = [&c] { c.stop(); };
    f.subscribe = [&c](QObject* context, std::function<void()> changed) {
        // One signal for each part of the state the reading depends on. A change that emits
        // several of them calls changed several times, so the callback should be cheap or able to
        // merge calls.
        QObject::connect(&c, &Countdown::runningChanged, context, changed);
        QObject::connect(&c, &Countdown::remainingChanged, context, changed);
        QObject::connect(&c, &Countdown::totalChanged, context, changed);
        QObject::connect(&c, &Countdown::modeChanged, context, changed);
    };
    return f;
}

WeatherFeed weatherFeed(Weather& w) {
    WeatherFeed f;
    f.read = [&w] {
        WeatherFeed::Reading r;
        r.temp = w.temp();
        r.hi = w.hi();
        r.lo = w.lo();
        r.city = w.city();
        r.status = w.status();
        // The raw weather code is turned into words, symbol and sky here, so the widget never has
        // to interpret codes.
        r.condition = Weather::condition(w.code());
        r.symbol = Weather::symbol(w.code(), w.isDay());
        r.sky = Weather::sky(w.code(), w.isDay());
        // The hourly symbols are requested as daytime ones whatever the hour; only the current
        // symbol and the sky follow isDay().
        for (const Weather::Hour& h : w.hours()) r.hours.append({h.time, Weather::symbol(h.code, true), h.temp});
        r.updated = w.updated();
        return r;
    };
    f.tint = [](const QString& symbol) { return WeatherCard::tint(symbol); };
    f.refresh = [&w] { w.refresh(); };
    f.subscribe = [&w](QObject* context, std::function<void()> changed) {
        QObject::connect(&w, &Weather::changed, context, changed);
    };
    return f;
}

// Shares the Weather model with weatherFeed(), so a refresh asked for by either widget updates
// both through the same changed signal.
SunFeed sunFeed(Weather& w) {
    SunFeed f;
    // updated goes along with the two times so that the widget can judge how old they are.
    f.read = [&w] { return SunFeed::Reading{w.sunrise(), w.sunset(), w.updated()}; };
    f.refresh = [&w] { w.refresh(); };
    f.subscribe = [&w](QObject* context, std::function<void()> changed) {
        QObject::connect(&w, &Weather::changed, context, changed);
    };
    return f;
}

} // namespace

NowPlayingFeed nowPlayingFeed(NowPlaying& np) {
    NowPlayingFeed f;
    f.read = [&np] {
        return NowPlayingFeed::Reading{np.playing(),  np.title(),    np.artist(),
                                       np.duration(), np.position(), np.artwork()};
    };
    // The track commands are sent as text, so the wording must match what NowPlaying::send()
    // expects; the compiler can't check it.
    f.previous = [&np] { np.send(QStringLiteral("previous track")); };
    f.playPause = [&np] { np.playPause(); };
    f.next = [&np] { np.send(QStringLiteral("next track")); };
    f.subscribe = [&np](QObject* context, std::function<void()> changed) {
        QObject::connect(&np, &NowPlaying::playingChanged, context, changed);
        // A braced list needs elements of a single type, so only signals with the same signature
        // can share this loop. One with different parameters needs its own connect, like
        // playingChanged above.
        for (auto signal : {&NowPlaying::titleChanged, &NowPlaying::artistChanged, &NowPlaying::durationChanged,
                            &NowPlaying::positionChanged, &NowPlaying::artworkChanged})
            QObject::connect(&np, signal, context, changed);
    };
    return f;
}

NoteFeed noteFeed(Notes& notes) {
    NoteFeed f;
    f.text = [&notes] { return notes.text(); };
    f.subscribe = [&notes](QObject* context, std::function<void()> changed) {
        QObject::connect(&notes, &Notes::textChanged, context, changed);
    };
    return f;
}

StocksFeed stocksFeed(Stocks& stocks) {
    StocksFeed f;
    f.read = [&stocks] {
        StocksFeed::Reading r;
        // The symbols are copied apart from the quotes, and nothing here checks that each symbol
        // has a quote. The widget has to cope with a symbol whose key is missing.
        r.symbols = stocks.symbols();
        for (auto it = stocks.quotes().cbegin(); it != stocks.quotes().cend(); ++it)
            r.quotes.insert(it.key(), {it->name, it->price, it->previous, it->points});
        return r;
    };
    // The age limit is the caller's choice and is passed straight on to the model.
    f.refreshIfStale = [&stocks](double maxAge) { stocks.refreshIfStale(maxAge); };
    // Captures nothing, as all it draws comes in as arguments. Each call builds a new Sparkline
    // under the given parent.
    f.sparkline = [](const QList<double>& points, double baseline, const QColor& color, int height, QWidget* parent) {
        return new Sparkline(points, baseline, color, height, parent);
    };
    f.subscribe = [&stocks](QObject* context, std::function<void()> changed) {
        QObject::connect(&stocks, &Stocks::changed, context, changed);
    };
    return f;
}

ScreenTimeFeed screenTimeFeed(ActivityTracker& tracker) {
    ScreenTimeFeed f;
    f.read = [&tracker] {
        // The switch is read along with the apps, so an empty list can be told apart as "nothing
        // recorded yet" or "turned off".
        return ScreenTimeFeed::Reading{tracker.today().apps, Defaults::shared().boolValue("screenTime.enabled")};
    };
    // Calls the free function duration(), not the feed's member of the same name.
    f.duration = [](double seconds) { return duration(seconds); };
    f.subscribe = [&tracker](QObject* context, std::function<void()> changed) {
        // Flipping the switch is a change in Defaults, which this signal needn't report, hence the
        // second connection below.
        QObject::connect(&tracker, &ActivityTracker::changed, context, changed);
        // The empty state's words follow the switch.
        QObject::connect(&Defaults::shared(), &Defaults::changed, context, [changed](const QString& key) {
            // Defaults reports every key through one signal; without this test any setting saved
            // would redraw the widget.
            if (key == QLatin1String("screenTime.enabled")) changed();
        });
    };
    return f;
}

ActivityFeed activityFeed(ActivityTracker& tracker, Countdown& countdown) {
    ActivityFeed f;
    f.read = [&tracker, &countdown] {
        // Taken once, so that distance and keys come from the same day even if the date rolls over
        // between two calls.
        const ActivityDay day = tracker.today();
        return ActivityFeed::Reading{day.mm, day.keys, countdown.sessionsToday()};
    };
    f.rings = [&tracker](double size, QWidget* parent) { return new ActivityRings(tracker, size, parent); };
    f.subscribe = [&tracker, &countdown](QObject* context, std::function<void()> changed) {
        QObject::connect(&tracker, &ActivityTracker::changed, context, changed);
        // The sessions come from the countdown and not the tracker, so its log needs a connection
        // of its own.
        QObject::connect(&countdown, &Countdown::logChanged, context, changed);
    };
    return f;
}

// timerFeed() has internal linkage; this is the way in for code outside this source file.
TimerFeed countdownFeed(Countdown& countdown) { return timerFeed(countdown); }

AgendaFeed agendaFeed(Agenda& a) {
    AgendaFeed f;
    f.read = [&a] {
        AgendaFeed::Reading r;
        // Events and reminders are copied into the widgets' own types by position, so the braces
        // must follow the field order of those types.
        for (const Agenda::Event& e : a.events()) r.events.append({e.id, e.title, e.start, e.end, e.allDay, e.color});
        // The access flags travel with the lists, so that an empty list can be told from one the
        // program may not read.
        r.calendarAccess = a.calendarAccess();
        for (const Agenda::Reminder& x : a.reminders()) r.reminders.append({x.id, x.title, x.listId});
        r.remindersAccess = a.remindersAccess();
        return r;
    };
    f.complete = [&a](const AgendaFeed::Reminder& which) {
        // The widget holds only a copy, so the model's own reminder is looked up again. Both ids
        // must match, as an id alone isn't taken to be unique across lists. If the reminder has
        // gone in the meantime, nothing happens. Returning at once also matters because completing
        // may change the list being walked.
        for (const Agenda::Reminder& x : a.reminders())
            if (x.id == which.id && x.listId == which.listId) return a.complete(x);
    };
    f.subscribe = [&a](QObject* context, std::function<void()> changed) {
        QObject::connect(&a, &Agenda::changed, context, changed);
    };
    return f;
}

QWidget* monthView(QWidget* parent) { return new MonthWidget(agendaFeed(Agenda::shared()), parent); }

// Registration only stores the factories. Their bodies, and with them the calls to shared(), run
// when a widget is built. The names are the keys widgets are looked up by, so renaming one here
// alone would break that lookup.
void registerDesktopWidgets() {
    DesktopWidget::provide("batteries", [](QWidget* parent) { return new BatteriesWidget(batteriesFeed(), parent); });
    DesktopWidget::provide("system", [](QWidget* parent) { return new SystemWidget(systemFeed(), parent); });
    DesktopWidget::provide("timer",
                           [](QWidget* parent) { return new TimerWidget(timerFeed(Countdown::shared()), parent); });
    DesktopWidget::provide("weather",
                           [](QWidget* parent) { return new WeatherWidget(weatherFeed(Weather::shared()), parent); });
    DesktopWidget::provide("sun", [](QWidget* parent) { return new SunWidget(sunFeed(Weather::shared()), parent); });
    DesktopWidget::provide("calendar",
                           [](QWidget* parent) { return new CalendarWidget(agendaFeed(Agenda::shared()), parent); });
    // Passed directly, since monthView() already has a factory's signature; the widget and the
    // status item's popup so share one way of building the view.
    DesktopWidget::provide("month", monthView);
    DesktopWidget::provide("reminders",
                           [](QWidget* parent) { return new RemindersWidget(agendaFeed(Agenda::shared()), parent); });
    DesktopWidget::provide("nowPlaying", [](QWidget* parent) {
        return new NowPlayingWidget(nowPlayingFeed(NowPlaying::shared()), parent);
    });
    DesktopWidget::provide("notes", [](QWidget* parent) { return new NotesWidget(noteFeed(Notes::shared()), parent); });
    DesktopWidget::provide("stocks",
                           [](QWidget* parent) { return new StocksWidget(stocksFeed(Stocks::shared()), parent); });
    DesktopWidget::provide("screenTime", [](QWidget* parent) {
        return new ScreenTimeWidget(screenTimeFeed(ActivityTracker::shared()), parent);
    });
    DesktopWidget::provide("activity", [](QWidget* parent) {
        return new ActivityWidget(activityFeed(ActivityTracker::shared(), Countdown::shared()), parent);
    });
}
