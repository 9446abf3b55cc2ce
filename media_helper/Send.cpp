/*
 * Carries out a requested seek, a command or both on the chosen player, then ends the process.
 * runSend lists the player names, queries their owners, hands the statuses to choosePlayer and
 * calls methods on the winner. It then flushes the connection, keeps dispatching for a short while
 * and leaves through _exit, which runs no destructors.
 */
#include "media_helper/Exports.h"

#include "media_helper/MprisBus.h"
#include "media_helper/PlayerNames.h"
#include "media_helper/SendRequest.h"

#include <cstdlib>
#include <unistd.h>

namespace zorbel {

namespace {
constexpr double kDeliveryTime = 0.3;
}

void runSend() {
    auto bus = MprisBus::connect();
    if (!bus) ::_exit(1);
    const SendRequest request =
        SendRequest::fromEnvironment(std::getenv("ZORBEL_MEDIA_SEEK"), std::getenv("ZORBEL_MEDIA_COMMAND"));

    if (request.seekSeconds || request.command) {
        // The same player the stream reports: the same names, the same rule.
        PlayerNames names;
        for (const auto& [name, owner] : bus->listPlayers()) names.update(name, owner);
        const auto answers = bus->query(names.owners());
        std::vector<PlayerCandidate> candidates;
        // Candidates keep the order of answers, so the chosen index fits both lists.
        for (const auto& a : answers) candidates.push_back({a.properties.uniqueName, a.properties.status});
        if (const auto chosen = choosePlayer(candidates)) {
            const PlayerProperties& player = answers[*chosen].properties;
            if (request.seekSeconds) {
                const SeekPlan plan = planSeek(*request.seekSeconds, player);
                // The track id comes from the player, and libdbus accepts only well-formed object
                // paths as such arguments; an id that fails the check sends no seek.
                if (plan.kind == SeekPlan::Kind::SetPosition && dbus_validate_path(plan.trackId.c_str(), nullptr)) {
                    bus->callPlayer(player.uniqueName, "SetPosition", [&](DBusMessage* m) {
                        const char* track = plan.trackId.c_str();
                        dbus_int64_t at = plan.micros;
                        return dbus_message_append_args(m, DBUS_TYPE_OBJECT_PATH, &track, DBUS_TYPE_INT64, &at,
                                                        DBUS_TYPE_INVALID) != FALSE;
                    });
                } else if (plan.kind == SeekPlan::Kind::Seek) {
                    bus->callPlayer(player.uniqueName, "Seek", [&](DBusMessage* m) {
                        dbus_int64_t by = plan.micros;
                        return dbus_message_append_args(m, DBUS_TYPE_INT64, &by, DBUS_TYPE_INVALID) != FALSE;
                    });
                }
            }
            // The command follows the seek, so a request with both makes the calls in that order;
            // a number without a method sends nothing.
            if (request.command)
                if (const char* method = mprisMethodFor(*request.command)) bus->callPlayer(player.uniqueName, method);
        }
    }
    DBusConnection* conn = bus->connection();
    dbus_connection_flush(conn);
    // Give the bus a moment to hand the calls over before the connection goes away.
    const double end = monotonicSeconds() + kDeliveryTime;
    for (double now = monotonicSeconds(); now < end; now = monotonicSeconds()) {
        // The cast drops fractions, so 0.4 ms left would become a wait of 0 and a busy loop;
        // adding 1 makes it 1 ms.
        if (!dbus_connection_read_write_dispatch(conn, int((end - now) * 1000) + 1)) break;
    }
    ::_exit(0);
}

} // namespace zorbel
