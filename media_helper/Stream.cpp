/*
 * Writes a line about the chosen player at the start and again after changes on the bus, until the
 * parent process, the reader or the bus goes away. onMessage turns relevant signals into a due
 * time in the schedule, and the loop in runStream later takes that query and has currentLine ask
 * the owners afresh. Property signals thus serve as wake-ups, and their contents are not copied
 * into the line.
 */
#include "media_helper/Exports.h"

#include "media_helper/Artwork.h"
#include "media_helper/MprisBus.h"
#include "media_helper/NowPlayingLine.h"
#include "media_helper/PlayerNames.h"
#include "media_helper/StreamSchedule.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace zorbel {

namespace {

constexpr const char* kBusName = "org.freedesktop.DBus";

// Handed to the message filter as a raw pointer, so it has to live as long as messages are
// dispatched; runStream holds it on its stack and leaves through _exit.
struct StreamState {
    MprisBus* bus = nullptr;
    PlayerNames players;
    StreamSchedule schedule{monotonicSeconds()};
};

// Whole line or nothing visible to the reader; a closed pipe means the reader is gone.
void writeAll(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so the loop goes on from the first unwritten
        // byte; an interrupted write is tried again.
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(0);
        done += static_cast<size_t>(n);
    }
}

DBusHandlerResult onMessage(DBusConnection*, DBusMessage* msg, void* data) {
    auto* st = static_cast<StreamState*>(data);
    // Every path returns NOT_YET_HANDLED, so libdbus goes on offering the message to other
    // handlers.
    if (dbus_message_get_type(msg) != DBUS_MESSAGE_TYPE_SIGNAL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const char* sender = dbus_message_get_sender(msg);
    // A missing sender becomes an empty name, which isOwner refuses.
    const std::string_view from(sender ? sender : "");

    if (dbus_message_is_signal(msg, kBusName, "NameOwnerChanged")) {
        // Only the bus itself speaks for name ownership.
        if (from != kBusName) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
        DBusError err;
        dbus_error_init(&err);
        const bool ok = dbus_message_get_args(msg, &err, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &oldOwner,
                                              DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID);
        dbus_error_free(&err);
        // An empty new owner means the name was released, and update then drops it. The pointers
        // can be relied on only when ok is true, so it is tested first.
        if (ok && st->players.update(name, newOwner)) st->schedule.signal(monotonicSeconds());
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }

    const char* path = dbus_message_get_path(msg);
    if (!path || std::strcmp(path, kMprisPath) != 0) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const bool properties = dbus_message_is_signal(msg, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    const bool seeked = dbus_message_is_signal(msg, kPlayerInterface, "Seeked");
    if (!properties && !seeked) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    // Anyone may emit on this path; only a connection that owns a player name is a player.
    if (!st->players.isOwner(from)) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    if (properties) {
        const char* iface = nullptr;
        DBusMessageIter it;
        if (!dbus_message_iter_init(msg, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING)
            return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        // The first argument names the interface whose properties changed; a change on another
        // interface wakes nothing.
        dbus_message_iter_get_basic(&it, &iface);
        if (!iface || std::strcmp(iface, kPlayerInterface) != 0) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    st->schedule.signal(monotonicSeconds());
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

std::string currentLine(StreamState& st, LineComposer& composer) {
    const auto answers = st.bus->query(st.players.owners());
    std::vector<PlayerCandidate> candidates;
    candidates.reserve(answers.size());
    for (const auto& a : answers) candidates.push_back({a.properties.uniqueName, a.properties.status});
    const auto chosen = choosePlayer(candidates);
    // Without a chosen player a line is still composed, with pid 0 and playing 0, so the reader
    // learns that nothing plays.
    if (!chosen) return composer.compose(reportOf(nullptr, 0));
    const auto& answer = answers[*chosen];
    NowPlayingReport report = reportOf(&answer.properties, answer.pid);
    // reportOf leaves artwork out, so it is loaded here, for the chosen player alone.
    if (answer.properties.artUrl) report.artwork = artwork::load(*answer.properties.artUrl);
    return composer.compose(report);
}

} // namespace

void runStream() {
    // Under a subreaper an orphan's parent is not 1, so watch for any change of parent.
    const pid_t parent = ::getppid();
    auto bus = MprisBus::connect();
    if (!bus) ::_exit(1);

    StreamState st;
    st.bus = bus.get();
    const std::string mpris = "path='" + std::string(kMprisPath) + "'";
    const bool matched =
        bus->addMatch("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                      "member='NameOwnerChanged',arg0namespace='org.mpris.MediaPlayer2'") &&
        bus->addMatch("type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'," + mpris +
                      ",arg0='" + kPlayerInterface + "'") &&
        bus->addMatch("type='signal',interface='" + std::string(kPlayerInterface) + "',member='Seeked'," + mpris);
    if (!matched) ::_exit(1);
    if (!dbus_connection_add_filter(bus->connection(), onMessage, &st, nullptr)) ::_exit(1);
    // Listed after the match is in place, so no owner change between the two is missed.
    for (const auto& [name, owner] : bus->listPlayers()) st.players.update(name, owner);

    LineComposer composer;
    // The first line goes out without waiting for a signal, so the reader gets the present state
    // at once.
    writeAll(currentLine(st, composer));
    DBusConnection* conn = bus->connection();
    for (;;) {
        const double now = monotonicSeconds();
        if (st.schedule.takeParentCheck(now) && ::getppid() != parent) ::_exit(0);
        if (st.schedule.takeQuery(now)) {
            writeAll(currentLine(st, composer));
            // The query took time, so the pass starts over with a fresh clock reading.
            continue;
        }
        // Messages already queued are handled one per pass before the loop may block, so due times
        // are checked between them.
        if (dbus_connection_get_dispatch_status(conn) == DBUS_DISPATCH_DATA_REMAINS) {
            dbus_connection_dispatch(conn);
            continue;
        }
        if (!dbus_connection_read_write_dispatch(conn, st.schedule.timeoutMs(now))) ::_exit(1); // bus gone
    }
}

} // namespace zorbel
