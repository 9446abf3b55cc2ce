#pragma once

#include "media_helper/PlayerProperties.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorbel {

inline constexpr const char* kMprisPath = "/org/mpris/MediaPlayer2";
inline constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
inline constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";

// A private session-bus connection and the MPRIS calls both exports make on it.
class MprisBus {
public:
    // None when the session bus cannot be reached.
    static std::unique_ptr<MprisBus> connect();
    ~MprisBus();
    MprisBus(const MprisBus&) = delete;
    MprisBus& operator=(const MprisBus&) = delete;

    DBusConnection* connection() const { return m_conn; }

    // Every "org.mpris.MediaPlayer2.*" name with its owning connection.
    std::vector<std::pair<std::string, std::string>> listPlayers();

    struct Answer {
        PlayerProperties properties;
        int64_t pid = 0; // 0 when the bus would not say
    };
    // The Player properties, the player's identity and desktop entry and the process id of each connection, asked all
    // at once; a player that does not answer within the timeout is left out.
    std::vector<Answer> query(const std::vector<std::string>& uniqueNames, int timeoutMs = 500);

    // A Player method call without waiting for its reply. Args appended by the caller's function.
    bool callPlayer(const std::string& uniqueName, const char* method,
                    const std::function<bool(DBusMessage*)>& appendArgs = {});
    bool addMatch(const std::string& rule);

private:
    explicit MprisBus(DBusConnection* conn) : m_conn(conn) {}
    DBusMessage* callBlocking(DBusMessage* msg, int timeoutMs);
    DBusConnection* m_conn;
};

// Decoding of an a{sv} of Player properties (as GetAll returns it) into `out`.
void readPlayerProperties(DBusMessageIter* dict, PlayerProperties& out);

// Wall-clock seconds since 1970 and monotonic seconds.
double wallSeconds();
double monotonicSeconds();

} // namespace zorbel
