#include "app/HotKeys.h"

#include "calendar/Agenda.h"
#include "clipboard/Clipboard.h"
#include "core/InputGate.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "core/Shortcut.h"
#include "core/Tab.h"
#include "core/TakenShortcuts.h"
#include "desktop/LauncherWheel.h"
#include "desktop/WindowSnap.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Desktops.h"
#include "platform/x11/GlobalHotKeys.h"
#include "timer/Countdown.h"
#include "tools/Dictation.h"
#include "tools/Palette.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <functional>

namespace HotKeys {

namespace {

using Action = std::function<void()>;

int g_reloads = 0;
HotKeyGrabber* g_grabber = nullptr;
QHash<quint32, Action> g_actions;
QHash<QString, quint32> g_ids;
QSet<QString> g_taken;    // settings keys whose combination another program held at the last reload
QSet<QString> g_reported; // combinations already reported on the island since the program started

HotKeyGrabber& grabber() { return g_grabber ? *g_grabber : GlobalHotKeys::shared(); }

// Closes the panel while it shows the tab, otherwise opens the tab with key focus.
void toggleTab(Tab tab) {
    NotchModel& m = NotchModel::shared();
    if (m.isOpen() && m.tab() == tab)
        m.close();
    else
        m.open(tab, true);
}

// Spaces are the window manager's desktops here; the original pressed ⌃← / ⌃→, which on Linux
// would move the text cursor of the focused program instead.
void stepSpace(int delta) {
    if (InputGate::requireAccessibility()) Desktops::step(delta);
}

// Whether the feature behind a binding is built. A binding without one is never grabbed, so its
// combination stays with the other programs; its setting is kept for when the feature comes.
enum class Built { Yes, No };

struct Binding {
    QString key;
    Built built;
    Action action;
};

QList<Binding> bindings() {
    using enum Built;
    QList<Binding> list{
        {"shortcut.open", Yes,
         [] {
             NotchModel& m = NotchModel::shared();
             if (m.isOpen())
                 m.close();
             else
                 m.open(std::nullopt, false);
         }},
        {"shortcut.hide", Yes, [] { NotchModel::shared().toggleHidden(); }},
        {"shortcut.clipboard", Yes, [] { toggleTab(Tab::Clipboard); }},
        {"shortcut.calendar", Yes, [] { NotchModel::shared().open(Tab::Calendar, false); }},
        {"shortcut.pomodoro", Yes, [] { Countdown::shared().startPomodoro(); }},
        {"shortcut.plainPaste", Yes, [] { Clipboard::shared().pastePlainText(); }},
        {"shortcut.joinMeeting", Yes, [] { Agenda::shared().joinNext(); }},
        {"shortcut.snapLeft", Yes, [] { WindowSnap::snap(WindowSnap::Zone::Left); }},
        {"shortcut.snapFull", Yes, [] { WindowSnap::snap(WindowSnap::Zone::Full); }},
        {"shortcut.snapRight", Yes, [] { WindowSnap::snap(WindowSnap::Zone::Right); }},
        {"shortcut.prevSpace", Yes, [] { stepSpace(-1); }},
        {"shortcut.nextSpace", Yes, [] { stepSpace(1); }},
        {"shortcut.palette", Yes, [] { Palette::show(); }},
        {"shortcut.dictate", Yes, [] { Dictation::shared().toggle(); }},
        {"shortcut.launcherWheel", Yes,
         [] {
             if (LauncherWheel::panel())
                 LauncherWheel::hide();
             else
                 LauncherWheel::show();
         }},
        {"shortcut.typingSounds", Yes,
         [] {
             Defaults& d = Defaults::shared();
             d.set("typingSounds.enabled", !d.boolValue("typingSounds.enabled"));
         }},
    };
    for (Tab tab : Tabs::allCases())
        list.append({"shortcut.tab." + Tabs::rawName(tab), Yes, [tab] { toggleTab(tab); }});
    return list;
}

void bind(const Binding& b) {
    if (b.built == Built::No) return;
    const std::optional<QString> text = Defaults::shared().string(b.key);
    if (!text) return;
    const std::optional<Shortcut> shortcut = Shortcut::parse(*text);
    if (!shortcut) return;
    const quint32 id = quint32(g_actions.size()) + 1;
    const HotKeyGrabber::Grab result = grabber().grab(id, shortcut->keyCode, shortcut->flags);
    if (result == HotKeyGrabber::Grab::Taken) g_taken.insert(b.key);
    if (result != HotKeyGrabber::Grab::Grabbed) return;
    g_actions.insert(id, b.action);
    g_ids.insert(b.key, id);
}

} // namespace

void reload() {
    ++g_reloads;
    HotKeyGrabber& g = grabber();
    g.ungrabAll();
    g_actions.clear();
    g_ids.clear();
    g.onPressed = [](quint32 id) { pressed(id); };
    g.onMappingChanged = [] { reload(); };
    g_taken.clear();
    for (const Binding& b : bindings()) bind(b);
    TakenShortcuts::shared().set(g_taken);
    reportTaken();
}

void reportTaken() {
    // Each combination once: a reload (a new layout, another shortcut recorded) does not repeat it.
    QStringList fresh;
    for (const QString& key : keys()) {
        if (!g_taken.contains(key)) continue;
        const QString display = Defaults::shared().string(key).value_or(QString());
        if (display.isEmpty() || g_reported.contains(display)) continue;
        g_reported.insert(display);
        fresh << display;
    }
    if (fresh.isEmpty()) return;
    const auto text = [](const QString& display) {
        const std::optional<Shortcut> s = Shortcut::parse(display);
        return s ? s->desktopText() : display;
    };
    QString message = TakenShortcuts::message(fresh.first());
    if (fresh.size() == 2)
        message = QStringLiteral("%1 and %2 are used by other programs").arg(text(fresh[0]), text(fresh[1]));
    else if (fresh.size() > 2)
        message = QStringLiteral("%1 and %2 more shortcuts are used by other programs")
                      .arg(text(fresh.first()))
                      .arg(fresh.size() - 1);
    NotchModel::shared().flash(
        HUD::message(QStringLiteral("keyboard"), message, NamedColors::color(NamedColor::Orange)), 4);
}

int reloadCount() { return g_reloads; }

void release() {
    // Let go while a new combination is typed in: what is taken is not known until the next reload.
    grabber().ungrabAll();
    g_actions.clear();
    g_ids.clear();
}

const QStringList& keys() {
    static const QStringList list = [] {
        QStringList l;
        for (const Binding& b : bindings()) l << b.key;
        return l;
    }();
    return list;
}

quint32 idFor(const QString& key) { return g_ids.value(key, 0); }

void pressed(quint32 id) {
    // Never inside the key event itself: the action may open windows or post keys of its own.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [id] {
            const auto it = g_actions.constFind(id);
            if (it != g_actions.constEnd()) (*it)();
        },
        Qt::QueuedConnection);
}

void installGrabber(HotKeyGrabber* grabber) {
    if (g_grabber == grabber) return;
    // The grabs of the one replaced stop with it; the next reload fills the new one.
    HotKeyGrabber& old = HotKeys::grabber();
    old.ungrabAll();
    old.onPressed = nullptr;
    old.onMappingChanged = nullptr;
    g_actions.clear();
    g_ids.clear();
    g_grabber = grabber;
}

} // namespace HotKeys
