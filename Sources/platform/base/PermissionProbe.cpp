/*
 * Finds out what the system lets the program do by trying each facility, and keeps the answers in
 * one cache. A read returns the cached facts at once and, when they are stale, starts a round: the
 * main-thread probe fills a fresh set, a worker completes its own copy, and the watcher's finished
 * signal brings that copy back to be stored and announced. The cache, its time stamp and the flag
 * for one more round are touched only on the object's side, never by the worker, so they need no
 * lock. Input control stands apart and is asked anew on each read.
 */
#include "platform/base/PermissionProbe.h"

#include "platform/base/Clock.h"
#include "platform/files/Support.h"
#include "platform/process/Shell.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const PermissionProbe::GapCheck* g_gapCheck = nullptr;

constexpr int kBusTimeoutMs = 2000;
constexpr int kPactlTimeoutMs = 3000;

QDBusMessage busCall(const QDBusConnection& bus, const QString& method, const QVariantList& args = {}) {
    QDBusMessage m =
        QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, kBusTimeoutMs);
}

// An error reply, which is also what a timed-out call gives, becomes an empty list, so callers
// treat a silent bus like one with no names.
QStringList stringsOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().constFirst().toStringList();
}

// A service answers now or would be started on the first call to it.
bool reachable(const QDBusConnection& bus, const QString& name) {
    if (!bus.isConnected()) return false;
    const QDBusMessage owner = busCall(bus, "NameHasOwner", {name});
    if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty() &&
        owner.arguments().constFirst().toBool())
        return true;
    // Reached when nobody owns the name yet: a service the bus can start on demand still counts,
    // though it is not started here.
    return stringsOf(busCall(bus, "ListActivatableNames")).contains(name);
}
} // namespace

PermissionProbe& PermissionProbe::shared() {
    static PermissionProbe* instance = new PermissionProbe;
    return *instance;
}

PermissionProbe::PermissionProbe(QObject* parent)
    : QObject(parent), m_onMain(&PermissionProbe::probeOnMain), m_inBackground(&PermissionProbe::probeInBackground) {
    connect(&m_watcher, &QFutureWatcher<PermissionFacts>::finished, this, &PermissionProbe::landed);
}

void PermissionProbe::installGapCheck(const GapCheck* check) { g_gapCheck = check; }

PermissionProbe::InputGap PermissionProbe::inputControlGap() {
    // An installed check replaces the whole chain, the display test included. Otherwise the first
    // gap wins, so the extensions are asked about only once X11 is known to be there.
    if (g_gapCheck) return g_gapCheck->gap();
    if (!X11::available()) return InputGap::NotX11;
    if (!X11Keyboard::hasXTest()) return InputGap::NoXTest;
    if (!X11Keyboard::hasXInput2()) return InputGap::NoXInput2;
    return InputGap::None;
}

void PermissionProbe::setProbes(Probe onMain, Probe inBackground) {
    m_onMain = std::move(onMain);
    m_inBackground = std::move(inBackground);
}

PermissionFacts PermissionProbe::facts() {
    // With 5 seconds of freshness, facts 5000 ms old are still used and 5001 ms old are stale. A
    // stamp in the future means the clock was set back; without that test the facts would count as
    // fresh until the clock caught up.
    const bool stale = !m_probedAt.isValid() || m_probedAt > now() || m_probedAt.msecsTo(now()) > kFreshSeconds * 1000;
    if (stale && !m_watcher.isRunning()) refresh();
    PermissionFacts f = m_facts;
    // Set on the returned copy only. The built-in probes leave this field alone, so a change in
    // input control by itself never emits `changed`.
    f.inputControl = inputControlAvailable();
    return f;
}

void PermissionProbe::refresh() {
    if (m_watcher.isRunning()) {
        // However many requests come during a round, the flag leads to a single further one.
        m_again = true;
        return;
    }
    // Each round starts from defaults, not from the last facts, so a facility that has gone away
    // falls back to false.
    PermissionFacts start;
    if (m_onMain) m_onMain(start);
    // The worker gets copies of the probe and the facts, so replacing the probes during a round
    // does not disturb it.
    Probe background = m_inBackground;
    m_watcher.setFuture(QtConcurrent::run([start, background]() mutable {
        if (background) background(start);
        return start;
    }));
}

void PermissionProbe::landed() {
    const PermissionFacts next = m_watcher.result();
    // The first answer is news even when it finds nothing: readers waiting on it show it.
    const bool differs = !m_probedAt.isValid() || !(next == m_facts);
    m_probedAt = now();
    m_facts = next;
    // The flag is cleared before the new round starts, or every landing would start another.
    if (m_again) {
        m_again = false;
        refresh();
    }
    // Emitted last, so a slot that calls facts() already reads the new values.
    if (differs) emit changed();
}

void PermissionProbe::probeOnMain(PermissionFacts& facts) {
    // Grabbing needs the GUI thread; one pixel is enough to learn whether the server hands them out.
    if (X11::available())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            facts.screenGrab = !screen->grabWindow(0, 0, 0, 1, 1).isNull();
}

void PermissionProbe::probeInBackground(PermissionFacts& facts) {
    facts.camera = cameraReadable();
    facts.calendars = folderReadable(calendarsFolder());
    facts.speechModel = QFileInfo(speechModelFolder()).isDir();
    const QString pactl = QStandardPaths::findExecutable("pactl");
    // Without the tool the microphone fact stays false, as unknown.
    if (!pactl.isEmpty())
        facts.microphone = hasInputSource(Shell::run(pactl, {"list", "short", "sources"}, kPactlTimeoutMs));
    const QDBusConnection system = QDBusConnection::systemBus();
    facts.bluetooth = reachable(system, "org.bluez");
    facts.location = reachable(system, "org.freedesktop.GeoClue2");
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) facts.mediaPlayers = mediaPlayers(stringsOf(busCall(session, "ListNames")));
}

bool PermissionProbe::cameraReadable(const QString& deviceFolder) {
    const QDir dir(deviceFolder);
    // Device nodes are listed only with QDir::System; without it no camera would be found.
    for (const QFileInfo& info : dir.entryInfoList({"video*"}, QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (info.isReadable()) return true;
    return false;
}

bool PermissionProbe::hasInputSource(const QString& list) {
    for (const QString& line : list.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        // The name is the second tab-separated field. "1\tout.monitor" is passed over as a sink's
        // monitor, while "2\tmic" makes the answer true.
        if (fields.size() < 2) continue;
        const QString name = fields.at(1).trimmed();
        if (!name.isEmpty() && !name.endsWith(".monitor")) return true;
    }
    return false;
}

QStringList PermissionProbe::mediaPlayers(const QStringList& busNames) {
    static const QString prefix = "org.mpris.MediaPlayer2.";
    QStringList players;
    for (const QString& name : busNames) {
        if (!name.startsWith(prefix)) continue;
        // Keeps the part up to the next dot: "Foo.instance7" and "foo" after the prefix both give
        // "foo", listed once, in the order first seen.
        const QString player = name.mid(prefix.size()).section('.', 0, 0).toLower();
        if (!player.isEmpty() && !players.contains(player)) players << player;
    }
    return players;
}

bool PermissionProbe::folderReadable(const QString& path) {
    const QFileInfo info(path);
    // A folder needs the execute bit too: with read alone its names can be listed but its files
    // not opened.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString PermissionProbe::calendarsFolder() { return Support::root(QDir::homePath()) + "/Calendars"; }

QString PermissionProbe::speechModelFolder() { return "/usr/share/pocketsphinx/model/en-us/en-us"; }
