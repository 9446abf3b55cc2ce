/*
 * Runs a guided tour in which a floating panel shows one card per stop, while the notch and the
 * settings window are brought to the state the stop talks about. start() saves the pin state and
 * whether settings were open, then creates the panel and the key filter. go() leaves one stop and
 * enters another, and finish() takes everything down and uses the saved values. All of them share
 * one TourState, whose panel pointer tells whether a tour is running.
 */
#include "settings/Tour.h"

#include "core/Motion.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/Announcer.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/KeyPanel.h"
#include "platform/x11/Screens.h"
#include "platform/x11/TranslucentWindow.h"
#include "settings/SettingsHooks.h"
#include "settings/SettingsMainWindow.h"
#include "settings/SettingsWindow.h"
#include "settings/TourCard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

namespace {

const QString kSeenKey = QStringLiteral("tour.seen");

// Reads key presses of the tour's own panel, before its buttons see them; keys of every other
// window pass untouched.
class TourKeys : public QObject {
public:
    explicit TourKeys(QWidget* panel) : m_panel(panel) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Turns null when the panel is destroyed, after which the filter lets every key pass.
    QPointer<QWidget> m_panel;
};

struct TourState {
    QPointer<KeyPanel> panel;
    QPointer<TourCard> card;
    // These two are filled by start() before the tour changes anything, and read by finish().
    bool wasPinned = false;
    bool settingsWasOpen = false;
    std::unique_ptr<TourKeys> monitor;
    // Index into Tour::stops(), set by go() and empty again after finish().
    std::optional<int> shown;
};

TourState& state() {
    static TourState s;
    return s;
}

bool settingsWindowVisible() {
    // No window at all counts as not visible.
    const SettingsMainWindow* window = SettingsWindow::window();
    return window && window->isVisible();
}

bool TourKeys::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and so sees events for objects that are not widgets; the
    // cast below relies on this check.
    if (event->type() != QEvent::KeyPress || !m_panel || !watched->isWidgetType()) return false;
    // Comparing top-level windows covers the panel's children as well, such as a focused button on
    // the card.
    if (static_cast<QWidget*>(watched)->window() != m_panel) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<quint16> code = KeyCodes::fromQtKey(key->key(), key->modifiers().testFlag(Qt::KeypadModifier));
    if (!code) return false;
    TourState& s = state();
    switch (*code) {
    case 36:
    case 76:
    // Goes one stop forward, or to the first if none is shown. On the last stop the index runs
    // past the list and go() ends the tour. That deletes this filter while it is running, so it
    // returns right after the call and uses no member.
    case 124: Tour::go(s.shown ? *s.shown + 1 : 0); return true;
    case 123:
        // On the first stop the key is swallowed without effect, since go(-1) would end the tour.
        if (s.shown && *s.shown > 0) Tour::go(*s.shown - 1);
        return true;
    case 53: Tour::finish(); return true;
    default: return false;
    }
}

// The position in this list is the order of the tour and the index go() takes. Each stops.last()
// line adds to the stop appended just before it, so the two must stay together when stops are
// moved.
QList<Tour::Stop> makeStops() {
    using C = NamedColor;
    // Fills the four fields that every stop has; the optional ones stay unset unless a line below
    // sets them.
    auto stop = [](QString icon, C color, QString title, QString text) {
        Tour::Stop s;
        s.icon = std::move(icon);
        s.color = color;
        s.title = std::move(title);
        s.text = std::move(text);
        return s;
    };
    QList<Tour::Stop> stops;
    stops << stop("sparkles", C::Purple, "Welcome to Lumbra",
                  "Your notch is now a small control centre. This tour shows each part on the real notch — use ← "
                  "and → or Return to move, and Esc to skip.");
    stops << stop("capsule.fill", C::Gray, "The notch and its states",
                  "At rest it's a black pill around the camera. Live things grow out of it — music, timers, calls, "
                  "charging — and popups like volume or a finished download appear beside it. Hover to peek or open "
                  "it; right-click it for Settings.");
    stops.last().show = [] {
        NotchModel::shared().flash(HUD::message(QStringLiteral("hand.wave.fill"), QStringLiteral("Hello from Lumbra"),
                                                NamedColors::color(NamedColor::Purple)),
                                   4);
    };
    stops << stop("square.grid.2x2.fill", C::Blue, "Tabs",
                  "Open, the notch has tabs along the top: Home's cards, Now Playing, Shelf, Clipboard and more. All "
                  "Tools holds the rest, and + pins apps and widgets beside the tabs.");
    // With a tab set, go() opens the notch on it; a stop without one closes the notch.
    stops.last().tab = Tab::Home;
    stops.last().keys = QStringLiteral("Ctrl+Alt+N opens the notch");
    stops << stop("music.note", C::Red, "Now Playing and lyrics",
                  "Controls for Music, Spotify and browser players, with the output picker and the mixer. Synced "
                  "lyrics sing along under the track and on the pill. Click the bars or the lyrics here to turn the "
                  "visualizer or lyrics off — click again to bring them back.");
    stops.last().tab = Tab::NowPlaying;
    stops << stop("list.clipboard.fill", C::Teal, "Clipboard",
                  "Everything you copy, searchable — even the text inside screenshots. Press 1–9 to paste one, and "
                  "pin the ones you keep using.");
    stops.last().tab = Tab::Clipboard;
    stops.last().keys = QStringLiteral("Ctrl+Alt+C opens Clipboard");
    stops << stop(
        "shippingbox.fill", C::Blue, "Shelf",
        "Drop files on the notch to park them here, then drag them out into any app or send them to your phone.");
    stops.last().tab = Tab::Shelf;
    stops << stop("sparkles", C::Teal, "AI Usage",
                  "Tokens and cost for Claude Code and Codex, your session and weekly limits, and a heads-up before "
                  "you run out. Claude Code's approvals and questions show up as islands you can answer from the "
                  "notch.");
    stops.last().tab = Tab::AiUsage;
    stops << stop(
        "lock.shield.fill", C::Green, "Privacy Mode and Face Unlock",
        "The shield beside the lock, top right, turns on Privacy Mode: your computer locks when you walk away or "
        "someone else sits down. Face Unlock lets the camera unlock it for you — set up your face first.");
    stops.last().tab = Tab::Home;
    stops.last().tryLabel = QStringLiteral("Set Up Face Unlock");
    stops.last().tryIt = [] { SettingsWindow::show(QStringLiteral("faceUnlock")); };
    stops << stop("rectangle.split.2x1.fill", C::Blue, "Window snapping",
                  "Drag any window up to the notch and these zones appear: drop it on one to snap it to a half, a "
                  "third or the full screen.");
    // show and hide form a pair: go() runs the first on entering, and hide runs on leaving,
    // whether by go() or finish().
    stops.last().show = [] { SettingsHooks::snapZones(true); };
    stops.last().hide = [] { SettingsHooks::snapZones(false); };
    stops << stop(
        "lock.rectangle.stack.fill", C::Indigo, "Lock-screen cards",
        "While your computer is locked, Lumbra can show music, the weather, your next event and more on the lock "
        "screen. Pick the cards on this page.");
    // With a pane set, go() opens the settings there and the card moves to the bottom of the
    // screen.
    stops.last().pane = QStringLiteral("lockScreen");
    stops << stop("square.grid.3x3.square", C::Teal, "Desktop widgets",
                  "Clocks, weather, calendar, stocks and more, sitting on your desktop behind your windows. Switch "
                  "them on under Desktop Widgets on this page.");
    stops.last().pane = QStringLiteral("home");
    stops << stop("circle.grid.3x3.fill", C::Orange, "The tools wheel",
                  "A wheel of your pinned and running apps opens right under the notch. Click one to switch to it; "
                  "Esc puts the wheel away.");
    stops.last().keys = QStringLiteral("Ctrl+Alt+L opens the wheel");
    stops.last().tryLabel = QStringLiteral("Show the Wheel");
    stops.last().tryIt = [] {
        // Read when the action runs and not when the list is built, so a change to the setting
        // during the tour counts. With the wheel off, the settings pane opens instead.
        if (Defaults::shared().boolValue("launcherWheel")) {
            SettingsHooks::showWheel();
        } else {
            SettingsWindow::show(QStringLiteral("behavior"));
        }
    };
    stops << stop("display", C::Blue, "Pick your display",
                  "Show On, at the top of Visibility here, puts the notch on any connected display by name. Displays "
                  "without a camera housing — like a monitor with the lid closed — get a virtual notch at the top "
                  "centre. If that display goes away, the notch moves to the main one and comes back with it.");
    stops.last().pane = QStringLiteral("behavior");
    stops << stop("checkmark.seal.fill", C::Green, "You're all set",
                  "Replay this tour any time from Settings › About or the Lumbra menu.");
    return stops;
}

void bringForward() {
    if (KeyPanel* panel = state().panel) panel->bringForward();
}

} // namespace

const QList<Tour::Stop>& Tour::stops() {
    // Built on first use and kept until the program ends, so references into it, like the one go()
    // holds, stay valid.
    static const QList<Stop> list = makeStops();
    return list;
}

bool Tour::running() { return !state().panel.isNull(); }
std::optional<int> Tour::shown() { return state().shown; }
KeyPanel* Tour::panel() { return state().panel; }
// After finish() the old card can live on until its deferred deletion; testing the panel first
// keeps it from being handed out.
TourCard* Tour::card() { return state().panel ? state().card.data() : nullptr; }

void Tour::startIfFirstLaunch() {
    if (Defaults::shared().boolValue(kSeenKey)) return;
    // The seen mark is set by start() and not here, so quitting during the delay leaves the tour
    // for the next launch.
    Clock::current().after(kFirstLaunchDelay, qApp, [] { start(); });
}

void Tour::start() {
    TourState& s = state();
    // A second start only raises the panel. Going on would save the pin that the tour itself set,
    // and finish() would then leave the notch pinned.
    if (s.panel) {
        bringForward();
        return;
    }
    // Marked at the start, so a tour skipped halfway does not come up again by itself.
    Defaults::shared().set(kSeenKey, true);
    NotchModel& m = NotchModel::shared();
    // The call is a toggle, so it is made only when the notch is hidden; otherwise it would hide
    // it.
    if (m.hidden()) m.toggleHidden();
    s.wasPinned = m.pinned();
    m.setPinned(true);
    // Has to be read before go(), which may open the settings window for a stop.
    s.settingsWasOpen = settingsWindowVisible();

    auto* panel = new KeyPanel;
    panel->setFloating(true);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAccessibleName(QStringLiteral("Lumbra tour"));
    panel->setWindowTitle(QStringLiteral("Lumbra tour"));
    // Without a compositor the window is cut to the card, so nothing around it paints black.
    new TranslucentWindow(panel, [panel]() -> std::optional<QRegion> {
        // The card is looked up on each call because every stop brings a new one; with no card in
        // this panel the region is empty.
        const TourCard* card = state().card;
        if (!card || card->window() != panel) return QRegion();
        return card->drawnRegion().translated(card->pos());
    });
    // Must be stored before go(0), which returns at once when there is no panel.
    s.panel = panel;
    s.monitor = std::make_unique<TourKeys>(panel);
    qApp->installEventFilter(s.monitor.get());
    go(0);
}

void Tour::go(int index) {
    TourState& s = state();
    if (!s.panel) return;
    const QList<Stop>& list = stops();
    // Stepping past either end finishes the tour: with 14 stops the last index is 13, so go(14)
    // ends it.
    if (index < 0 || index >= list.size()) {
        finish();
        return;
    }
    // Runs while shown still holds the old index, and before the new stop's show, so the two
    // displays do not overlap.
    if (s.shown && list[*s.shown].hide) list[*s.shown].hide();
    s.shown = index;
    const Stop& stop = list[index];
    NotchModel& m = NotchModel::shared();
    if (stop.tab)
        m.open(*stop.tab, false);
    else
        m.close();
    if (stop.show) stop.show();
    if (stop.pane) SettingsWindow::show(*stop.pane);

    KeyPanel* panel = s.panel;
    // Later, not now: this may run inside a click on the old card's own button.
    if (s.card) {
        s.card->hide();
        s.card->deleteLater();
    }
    auto* card = new TourCard(index, panel);
    // Stored before updateShape() below, since the region function reads the card from the state.
    s.card = card;
    // The card fixes its own size: its width, and the height its text takes at that width.
    const QSize size = card->minimumSize();
    card->setGeometry(QRect(QPoint(0, 0), size));
    card->show();

    // Stays empty when no notch screen is found; placement() then uses the full screen rectangle.
    std::optional<QRectF> available;
    if (QScreen* screen = Screens::notchScreen(Defaults::shared().stringOr("showOn", QString())))
        available = QRectF(screen->availableGeometry());
    QRectF island = m.screen();
    // Falls back to the primary screen when the model reports an empty rectangle, so the card
    // still has something to be centred on.
    if (island.isEmpty() && QGuiApplication::primaryScreen()) island = QGuiApplication::primaryScreen()->geometry();
    // The panel is exactly the card's size, which is why the card sits at 0, 0 inside it.
    panel->setFixedSize(size);
    panel->setGeometry(placement(size, island, m.size().height(), stop.pane.has_value(), available));
    if (auto* translucent = TranslucentWindow::of(panel)) translucent->updateShape();
    panel->bringForward();
    // A screen reader hears the stop without the focus moving to the card.
    Announcer::current().announce(stop.title + QStringLiteral(". ") + stop.text, Announcer::Priority::Assertive);
    // The settings window may come forward after us; take the front back once it has.
    Clock::current().after(kRefrontDelay, panel, [index] {
        // Acts only if the same stop is still shown, so a timer left from an earlier stop does
        // nothing.
        if (state().panel && state().shown == index) bringForward();
    });
}

void Tour::finish() {
    TourState& s = state();
    const QList<Stop>& list = stops();
    // The index is needed to find the hide action, so this comes before the reset.
    if (s.shown && list[*s.shown].hide) list[*s.shown].hide();
    s.shown.reset();
    if (s.panel) {
        s.panel->hide();
        // Deferred because the call may come from a button inside this very panel.
        s.panel->deleteLater();
    }
    // Cleared now rather than at deletion, so running() is false at once and a new start() makes
    // its own panel.
    s.panel.clear();
    if (s.monitor) qApp->removeEventFilter(s.monitor.get());
    s.monitor.reset();
    NotchModel& m = NotchModel::shared();
    m.setPinned(s.wasPinned);
    m.close();
    // Closes the settings only if they were not visible when the tour began; a window the user had
    // open stays.
    if (!s.settingsWasOpen)
        if (SettingsMainWindow* window = SettingsWindow::window()) window->close();
}

// Centres the card horizontally on the screen, low when a settings pane is shown and otherwise
// just under the island. A 400 by 200 card on a 1920 by 1080 screen at 0, 0 gets x = 960 - 200 =
// 760. With an island 32 high, y is 32 + 10 = 42; with a pane and no available area, it is 1080 -
// 40 - 200 = 840.
QRect Tour::placement(QSize card, const QRectF& screen, double islandHeight, bool withPane,
                      const std::optional<QRectF>& available) {
    const double x = screen.center().x() - card.width() / 2.0;
    double y;
    if (withPane) {
        // The available area only sets the bottom edge; x is taken from the full screen either
        // way.
        const QRectF area = available.value_or(screen);
        y = area.bottom() - 40 - card.height();
    } else {
        y = screen.top() + islandHeight + 10;
    }
    return QRect(qRound(x), qRound(y), card.width(), card.height());
}
