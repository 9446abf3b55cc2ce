/*
 * Turns the session's key presses into a count, a click sound and a short text in the notch.
 * sync() takes the shared key listener while a setting wants it and connects its presses to
 * handle(), which passes each one through its checks to the Sinks. The settings are read again at
 * every press, so sync() has to run after a change only to start or stop listening and to prepare
 * the sounds.
 */
#include "desktop/KeyWatcher.h"

#include "core/NotchModel.h"
#include "core/PermissionKind.h"
#include "core/Shortcut.h"
#include "desktop/TypingSounds.h"
#include "platform/files/Defaults.h"
#include "platform/session/ScreenLock.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/KeyMonitor.h"
#include "platform/x11/KeyTyper.h"

#include <memory>

namespace KeyWatcher {

namespace {

constexpr double kHUDSeconds = 1.2;

// The session's key listener while the watcher holds it, and what it is connected through.
struct Held {
    std::shared_ptr<KeyMonitor> monitor;
    // Owns the connection's lifetime: dropping it disconnects the watcher even when another holder
    // keeps the shared monitor alive.
    std::unique_ptr<QObject> context;
};

Held& held() {
    static Held h;
    return h;
}

std::function<void()>& counter() {
    static std::function<void()> c;
    return c;
}

bool wanted(const Defaults& d) {
    return d.boolValue(QStringLiteral("hud.keystroke")) || d.boolValue(QStringLiteral("typingSounds.enabled")) ||
           d.boolValue(QStringLiteral("activity.enabled"));
}

} // namespace

QString unavailableText() { return QStringLiteral("Needs Input Monitoring — see Settings › Permissions"); }

void setCounter(std::function<void()> c) { counter() = std::move(c); }

Sinks systemSinks() {
    Sinks s;
    s.secure = [] { return ScreenLock::shared().isLocked() || KeyTyper::typing(); };
    // The counter is looked up at each press, so setCounter() still takes effect after these sinks
    // were built.
    s.count = [] {
        if (counter()) counter()();
    };
    s.click = [](quint16 code) { TypingSounds::shared().click(code); };
    s.hud = [](const QString& text) {
        NotchModel::shared().flash(HUD::message(QStringLiteral("keyboard"), text), kHUDSeconds);
    };
    return s;
}

void handle(quint16 code, quint32 flags, bool repeat, const Defaults& defaults, const Sinks& sinks) {
    if (sinks.secure && sinks.secure()) return;
    // Repeats of a held key are neither counted nor clicked, but they go on to the HUD.
    if (!repeat && sinks.count) sinks.count();
    if (!repeat && defaults.boolValue(QStringLiteral("typingSounds.enabled")) && sinks.click) sinks.click(code);
    if (!defaults.boolValue(QStringLiteral("hud.keystroke"))) return;
    const quint32 m = flags & KeyCodes::ModifierMask;
    // Shift alone makes no chord: with shortcuts only, Shift+A stops below, while Control+Shift+A
    // goes on and keeps both modifiers in its text.
    const bool chord = m & (KeyCodes::Command | KeyCodes::Control | KeyCodes::Option);
    if (defaults.boolValue(QStringLiteral("hud.keystrokeShortcutsOnly")) && !chord) return;
    if (!Shortcut::names().contains(code)) return;
    if (sinks.hud) sinks.hud(Shortcut{code, m}.desktopText());
}

void sync() {
    Held& h = held();
    if (!wanted(Defaults::shared())) {
        h.context.reset();
        h.monitor.reset();
        return;
    }
    // Connecting a second time would handle every press twice.
    if (h.monitor) return;
    QString why;
    std::shared_ptr<KeyMonitor> fresh = KeyMonitor::shared(&why);
    if (!fresh) {
        // Nothing is held after a failure, so the next sync() tries again and shows the message
        // again if it still fails.
        qInfo("key watcher unavailable: %s", qPrintable(why));
        HUD hud = HUD::message(QStringLiteral("hand.raised.fill"), unavailableText());
        hud.action = [] { PermissionKinds::openSettings(PermissionKind::inputMonitoring); };
        NotchModel::shared().flash(hud);
        return;
    }
    h.context = std::make_unique<QObject>();
    QObject::connect(fresh.get(), &KeyMonitor::pressed, h.context.get(), [](quint16 code, quint32 flags, bool repeat) {
        static const Sinks sinks = systemSinks();
        handle(code, flags, repeat, Defaults::shared(), sinks);
    });
    h.monitor = std::move(fresh);
    if (Defaults::shared().boolValue(QStringLiteral("typingSounds.enabled"))) TypingSounds::shared().prepare();
}

bool running() { return held().monitor != nullptr; }

} // namespace KeyWatcher
