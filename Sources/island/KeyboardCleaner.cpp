/*
 * Takes the keyboard through a single grab, optionally covers the screens with black windows, and
 * undoes both in one place. start() takes the grab first and only then makes the windows, the
 * time-out and the lock connection; a finishing key, the time-out and the lock all lead to stop().
 * They share one static State, and whether the mode runs is read from the grab, not from a flag.
 */
#include "island/KeyboardCleaner.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/session/ScreenLock.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/KeyboardGrab.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace KeyboardCleaner {

namespace {

struct State {
    KeyboardGrab* grab = nullptr;
    DelayedWorkHandle timeout;
    // Guarded pointers, because the windows delete themselves on closing: an entry may turn null
    // while the list still holds it.
    QList<QPointer<QWidget>> blackout;
    QMetaObject::Connection onLock;
};

State& state() {
    static State s;
    return s;
}

// Made on first use as a child of the application object and kept for later runs, so the key
// connection below is made once and not once per start().
KeyboardGrab& grab() {
    State& s = state();
    if (!s.grab) {
        s.grab = new KeyboardGrab(QCoreApplication::instance());
        // Queued by the grab itself: the grab is torn down outside its own event filter.
        QObject::connect(s.grab, &KeyboardGrab::keyPressed, s.grab, [](quint32 keysym) {
            if (finishes(keysym)) stop();
        });
    }
    return *s.grab;
}

// The window is its own owner: closing it deletes it. The window manager does not manage it, so
// its place and size come straight from the screen's full geometry.
QWidget* blackWindow(QScreen* screen) {
    auto* w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Look::white(0.3));
    w->setPalette(pal);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 48);
    auto* text = new QLabel(QStringLiteral("Press Esc to finish"), w);
    text->setFont(Look::font(13, QFont::Medium));
    text->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    layout->addWidget(text);
    w->setScreen(screen);
    w->setGeometry(screen->geometry());
    w->show();
    w->raise();
    return w;
}

HUD refusal(const QString& text) { return HUD::message("keyboard", text, NamedColors::color(NamedColor::Orange)); }

} // namespace

// Tests the pointer instead of calling grab(), so asking before the first start() creates nothing.
bool running() { return state().grab && state().grab->active(); }

bool finishes(quint32 keysym) { return KeyCodes::fromKeysym(keysym) == KeyCodes::Escape; }

QList<QWidget*> blackout() {
    QList<QWidget*> out;
    for (const auto& w : state().blackout)
        if (w) out << w;
    return out;
}

void start(bool screen) {
    if (running()) return;
    NotchModel& island = NotchModel::shared();
    const KeyboardGrab::Result result = grab().take();
    // A refusal leaves before anything else was set up, so there is nothing to undo but the open
    // panel.
    if (result != KeyboardGrab::Result::Taken) {
        island.close();
        island.flash(refusal(result == KeyboardGrab::Result::NoX11
                                 ? QStringLiteral("Can't take the keyboard without an X11 session")
                                 : QStringLiteral("Another program holds the keyboard — try again")),
                     6);
        return;
    }
    State& s = state();
    if (screen)
        for (QScreen* sc : QGuiApplication::screens()) s.blackout << blackWindow(sc);
    island.close();
    island.flash(HUD::message("keyboard", "Keyboard off for 60 s · Esc to finish"), kSeconds);
    s.timeout = Clock::current().after(kSeconds, s.grab, [] { stop(); });
    // A screen locker has to get the keyboard at once.
    s.onLock = QObject::connect(&ScreenLock::shared(), &ScreenLock::locked, s.grab, [] { stop(); });
}

void stop() {
    if (!running()) return;
    State& s = state();
    s.grab->release();
    QObject::disconnect(s.onLock);
    if (s.timeout) s.timeout->cancel();
    s.timeout.reset();
    // Counted before the list is cleared, since the closing message depends on it: 2 windows give
    // the screen message, 0 the keyboard one.
    const qsizetype windows = s.blackout.size();
    for (const auto& w : s.blackout)
        if (w) w->close();
    s.blackout.clear();
    const QColor green = NamedColors::color(NamedColor::Green);
    NotchModel::shared().flash(windows > 0 ? HUD::message("sparkles", "Clean Screen finished", green)
                                           : HUD::message("keyboard", "Keyboard back on", green),
                               1.5);
}

} // namespace KeyboardCleaner
