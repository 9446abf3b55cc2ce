#include "platform/session/KeepAwake.h"

#include "platform/x11/ScreenSaverTimers.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QtConcurrent>
#include <memory>

namespace {
const QString kSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kApplication = QStringLiteral("Lumbra");
const QString kReason = QStringLiteral("Lumbra Caffeine");
constexpr int kCallTimeoutMs = 5000;

// Whether the error says nobody owns the name (as opposed to a refusal by its owner).
bool absent(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown ||
           error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           error.type() == QDBusError::Disconnected;
}

// Runs done with the reply on this thread once the call has been answered.
template <typename Done> void whenAnswered(const QDBusPendingCall& call, QObject* context, Done done) {
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done] {
        watcher->deleteLater();
        done(*watcher);
    });
}
} // namespace

KeepAwake& KeepAwake::shared() {
    static KeepAwake* instance = [] {
        auto* keepAwake = new KeepAwake(nullptr);
        keepAwake->m_probing = true; // until the buses are there
        // Connecting to the buses waits on their daemons: never on the main thread.
        (void)QtConcurrent::run([keepAwake] {
            const Buses buses{QDBusConnection::sessionBus(), QDBusConnection::systemBus()};
            QMetaObject::invokeMethod(
                keepAwake, [keepAwake, buses] { keepAwake->setBuses(buses); }, Qt::QueuedConnection);
        });
        return keepAwake;
    }();
    return *instance;
}

KeepAwake::KeepAwake(QObject* parent) : QObject(parent) { releaseAtQuit(); }

// The X server's DPMS switch outlives us; the other holds end with the process anyway.
void KeepAwake::releaseAtQuit() {
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (held()) release();
        });
}

std::unique_ptr<KeepAwake> KeepAwake::standIn(QObject* parent) {
    std::unique_ptr<KeepAwake> k(new KeepAwake(parent));
    k->m_standIn = true;
    k->m_probed = true;
    return k;
}

KeepAwake::KeepAwake(const Buses& buses, QObject* parent) : QObject(parent) {
    releaseAtQuit();
    setBuses(buses);
}

void KeepAwake::setBuses(const Buses& buses) {
    m_buses = buses;
    m_probing = false;
    probe();
}

void KeepAwake::probe() {
    if (!m_buses || m_probing) return;
    m_probing = true;
    struct Answers {
        int pending = 0;
        bool saver = false, logind = false;
    };
    auto answers = std::make_shared<Answers>();
    const auto ask = [&](const QDBusConnection& bus, const QString& name, bool Answers::*there) {
        if (!bus.isConnected()) return;
        QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "NameHasOwner");
        m << name;
        ++answers->pending;
        whenAnswered(bus.asyncCall(m, kCallTimeoutMs), this, [this, answers, there](QDBusPendingCallWatcher& w) {
            const QDBusPendingReply<bool> reply = w;
            (*answers).*there = !reply.isError() && reply.value();
            if (--answers->pending == 0) answerProbe(answers->saver, answers->logind);
        });
    };
    ask(m_buses->screensaver, kSaver, &Answers::saver);
    ask(m_buses->logind, kLogind, &Answers::logind);
    if (answers->pending == 0) answerProbe(false, false);
}

void KeepAwake::answerProbe(bool saver, bool logind) {
    m_probing = false;
    m_probed = true;
    m_saverThere = saver;
    m_logindThere = logind;
    m_x11There = ScreenSaverTimers::available();
    emit probeDone(available());
    if (!m_looking) return;
    m_looking = false;
    if (m_wanted) inhibit();
}

void KeepAwake::hold() {
    m_wanted = true;
    if (m_looking || m_asking || held()) return;
    if (m_standIn) {
        inhibit();
        return;
    }
    // Services come and go: every request looks at the buses first and holds with what is there
    // now. A probe already out (the first one) holds when it answers.
    m_looking = true;
    probe();
}

void KeepAwake::release() {
    m_wanted = false;
    if (releaseHeld()) emit heldChanged(false);
}

void KeepAwake::inhibit() {
    // The first probe's answer starts the hold asked for before it.
    if (m_asking || held() || !m_probed) return;
    if (m_standIn) {
        m_held = Held::StandIn;
        emit heldChanged(true);
        return;
    }
    if (!m_saverThere) {
        inhibitWithLogind();
        return;
    }
    m_asking = true;
    QDBusMessage m = QDBusMessage::createMethodCall(kSaver, kSaverPath, kSaver, QStringLiteral("Inhibit"));
    m << kApplication << kReason;
    whenAnswered(m_buses->screensaver.asyncCall(m, kCallTimeoutMs), this, [this](QDBusPendingCallWatcher& w) {
        const QDBusPendingReply<uint> reply = w;
        if (reply.isError()) {
            if (absent(reply.error())) m_saverThere = false;
            inhibitWithLogind();
            return;
        }
        m_cookie = reply.value();
        setHeld(Held::Saver);
    });
}

void KeepAwake::inhibitWithLogind() {
    if (!m_logindThere) {
        inhibitWithX11();
        return;
    }
    m_asking = true;
    QDBusMessage m =
        QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    m << QStringLiteral("idle") << kApplication << kReason << QStringLiteral("block");
    whenAnswered(m_buses->logind.asyncCall(m, kCallTimeoutMs), this, [this](QDBusPendingCallWatcher& w) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = w;
        if (reply.isError() || !reply.value().isValid()) {
            if (reply.isError() && absent(reply.error())) m_logindThere = false;
            inhibitWithX11();
            return;
        }
        m_fd = reply.value();
        setHeld(Held::Logind);
    });
}

// Last: the X server's own timers, where no desktop service took the request.
void KeepAwake::inhibitWithX11() {
    if (!m_x11There || !m_wanted) {
        fail();
        return;
    }
    if (!ScreenSaverTimers::suspend()) {
        fail();
        return;
    }
    setHeld(Held::X11);
}

void KeepAwake::fail() {
    m_asking = false;
    if (!m_wanted) return;
    m_wanted = false;
    emit failed();
}

void KeepAwake::setHeld(Held how) {
    m_asking = false;
    m_held = how;
    // Released while the call was out.
    if (!m_wanted) {
        releaseHeld();
        return;
    }
    emit heldChanged(true);
}

bool KeepAwake::releaseHeld() {
    const Held was = m_held;
    m_held = Held::None;
    if (was == Held::Saver) {
        QDBusMessage m = QDBusMessage::createMethodCall(kSaver, kSaverPath, kSaver, QStringLiteral("UnInhibit"));
        m << m_cookie;
        m_buses->screensaver.send(m);
        m_cookie = 0;
    } else if (was == Held::Logind) {
        m_fd = QDBusUnixFileDescriptor(); // closing the last copy ends the inhibitor
    } else if (was == Held::X11) {
        ScreenSaverTimers::resume();
    }
    return was != Held::None;
}
