/*
 * Talks to media players over D-Bus: finds them by bus name, reads their properties and sends them
 * commands. listPlayers yields pairs of name and owning connection, and query takes such owners
 * and asks them all in parallel. Replies are decoded by forEachEntry, which walks a dictionary and
 * hands its values to the typed readers; these return nothing on a type mismatch instead of
 * failing the whole reply. All calls share the one private connection, and messages are reference
 * counted by hand, so each path has to release what it holds.
 */
#include "media_helper/MprisBus.h"

#include "media_helper/PlayerNames.h"

#include <ctime>

namespace zorbel {

namespace {

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr int kMaxVariantDepth = 4;

// Steps into nested variants until a value of another type shows.
int unwrap(DBusMessageIter* it, DBusMessageIter* inner) {
    *inner = *it;
    // Works on a copy, so the caller's iterator does not move. Four wrappers are opened; a fifth
    // yields DBUS_TYPE_INVALID, which the readers treat as a wrong type.
    for (int depth = 0; dbus_message_iter_get_arg_type(inner) == DBUS_TYPE_VARIANT; ++depth) {
        if (depth == kMaxVariantDepth) return DBUS_TYPE_INVALID;
        DBusMessageIter next;
        dbus_message_iter_recurse(inner, &next);
        *inner = next;
    }
    return dbus_message_iter_get_arg_type(inner);
}

std::optional<std::string> readString(DBusMessageIter* it, bool allowPath) {
    DBusMessageIter v;
    const int t = unwrap(it, &v);
    // Reading a basic value of another type through a char pointer would be invalid, so the type
    // is checked first. allowPath is set for mpris:trackid, which may come as an object path or as
    // a string.
    if (t != DBUS_TYPE_STRING && !(allowPath && t == DBUS_TYPE_OBJECT_PATH)) return std::nullopt;
    const char* s = nullptr;
    dbus_message_iter_get_basic(&v, &s);
    // libdbus hands out a pointer into the message, so the text is copied to outlive the unref.
    return std::string(s ? s : "");
}

// Any integer or double form, as players disagree on mpris:length's type.
std::optional<double> readNumber(DBusMessageIter* it) {
    DBusMessageIter v;
    // A union: each case reads the member that matches the wire type. 64-bit values beyond 2^53
    // lose precision as double.
    DBusBasicValue b{};
    switch (unwrap(it, &v)) {
    case DBUS_TYPE_BYTE: dbus_message_iter_get_basic(&v, &b); return double(b.byt);
    case DBUS_TYPE_INT16: dbus_message_iter_get_basic(&v, &b); return double(b.i16);
    case DBUS_TYPE_UINT16: dbus_message_iter_get_basic(&v, &b); return double(b.u16);
    case DBUS_TYPE_INT32: dbus_message_iter_get_basic(&v, &b); return double(b.i32);
    case DBUS_TYPE_UINT32: dbus_message_iter_get_basic(&v, &b); return double(b.u32);
    case DBUS_TYPE_INT64: dbus_message_iter_get_basic(&v, &b); return double(b.i64);
    case DBUS_TYPE_UINT64: dbus_message_iter_get_basic(&v, &b); return double(b.u64);
    case DBUS_TYPE_DOUBLE: dbus_message_iter_get_basic(&v, &b); return b.dbl;
    default: return std::nullopt;
    }
}

std::optional<bool> readBool(DBusMessageIter* it) {
    DBusMessageIter v;
    if (unwrap(it, &v) != DBUS_TYPE_BOOLEAN) return std::nullopt;
    dbus_bool_t b = FALSE;
    dbus_message_iter_get_basic(&v, &b);
    return b != FALSE;
}

// xesam:artist is a list of names; a plain string is taken as one name.
std::optional<std::vector<std::string>> readStringList(DBusMessageIter* it) {
    DBusMessageIter v;
    const int t = unwrap(it, &v);
    // The dereference cannot hit an empty optional, because the type was just found to be a
    // string.
    if (t == DBUS_TYPE_STRING) return std::vector<std::string>{*readString(&v, false)};
    // An empty array of strings passes and gives an empty list, which is distinct from the nullopt
    // of a wrong type.
    if (t != DBUS_TYPE_ARRAY || dbus_message_iter_get_element_type(&v) != DBUS_TYPE_STRING) return std::nullopt;
    std::vector<std::string> out;
    DBusMessageIter el;
    dbus_message_iter_recurse(&v, &el);
    while (dbus_message_iter_get_arg_type(&el) == DBUS_TYPE_STRING) {
        const char* s = nullptr;
        dbus_message_iter_get_basic(&el, &s);
        // Empty names are dropped, so a list holding only "" comes out empty.
        if (s && *s) out.emplace_back(s);
        dbus_message_iter_next(&el);
    }
    return out;
}

// Walks an a{sv}, calling fn(key, iterator at the value) for each entry.
void forEachEntry(DBusMessageIter* dict, const std::function<void(const char*, DBusMessageIter*)>& fn) {
    DBusMessageIter v;
    // Through unwrap this accepts both the bare dictionary of a GetAll reply and one wrapped in a
    // variant, as Metadata is. Anything else calls fn not once.
    if (unwrap(dict, &v) != DBUS_TYPE_ARRAY || dbus_message_iter_get_element_type(&v) != DBUS_TYPE_DICT_ENTRY) return;
    DBusMessageIter entries;
    dbus_message_iter_recurse(&v, &entries);
    while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter kv;
        dbus_message_iter_recurse(&entries, &kv);
        if (dbus_message_iter_get_arg_type(&kv) == DBUS_TYPE_STRING) {
            const char* key = nullptr;
            dbus_message_iter_get_basic(&kv, &key);
            // Moves from the key to its value. The iterator passed to fn lives only for that call.
            if (dbus_message_iter_next(&kv) && key) fn(key, &kv);
        }
        dbus_message_iter_next(&entries);
    }
}

// A key that is missing leaves its field in out as it was, while a key with a value of the wrong
// type clears it.
void readMetadata(DBusMessageIter* it, PlayerProperties& out) {
    forEachEntry(it, [&](const char* key, DBusMessageIter* value) {
        const std::string_view k(key);
        if (k == "xesam:title")
            out.title = readString(value, false);
        else if (k == "xesam:artist")
            out.artists = readStringList(value);
        else if (k == "xesam:album")
            out.album = readString(value, false);
        else if (k == "mpris:length")
            out.lengthMicros = readNumber(value);
        else if (k == "mpris:artUrl")
            out.artUrl = readString(value, false);
        else if (k == "mpris:trackid")
            out.trackId = readString(value, true);
    });
}

void readRootProperties(DBusMessageIter* dict, PlayerProperties& out) {
    forEachEntry(dict, [&](const char* key, DBusMessageIter* value) {
        const std::string_view k(key);
        if (k == "Identity")
            out.identity = readString(value, false);
        else if (k == "DesktopEntry")
            out.desktopEntry = readString(value, false);
    });
}

// The caller owns the result and must unref it or pass it to callBlocking. Null when libdbus runs
// out of memory.
DBusMessage* newCall(const char* dest, const char* path, const char* iface, const char* method) {
    return dbus_message_new_method_call(dest, path, iface, method);
}

} // namespace

// Can jump when the system clock is set; query uses it to stamp readAt.
double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Unaffected by changes to the system clock, so differences between two calls are real elapsed
// time.
double monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void readPlayerProperties(DBusMessageIter* dict, PlayerProperties& out) {
    forEachEntry(dict, [&](const char* key, DBusMessageIter* value) {
        const std::string_view k(key);
        if (k == "PlaybackStatus") {
            // An unreadable status keeps the earlier value, unlike Position and Rate, which are
            // overwritten with nothing.
            if (auto s = readString(value, false)) out.status = playbackStatusFrom(*s);
        } else if (k == "Metadata") {
            readMetadata(value, out);
        } else if (k == "Position") {
            out.positionMicros = readNumber(value);
        } else if (k == "Rate") {
            out.rate = readNumber(value);
        } else if (k == "CanSeek") {
            // A value that is not a boolean counts as not seekable.
            out.canSeek = readBool(value).value_or(false);
        }
    });
}

std::unique_ptr<MprisBus> MprisBus::connect() {
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other libdbus users in the process, so the
    // destructor may close it.
    DBusConnection* conn = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
    dbus_error_free(&err);
    if (!conn) return nullptr;
    // We leave on our own terms; libdbus would otherwise call exit() from inside a dispatch.
    dbus_connection_set_exit_on_disconnect(conn, FALSE);
    return std::unique_ptr<MprisBus>(new MprisBus(conn));
}

MprisBus::~MprisBus() {
    // libdbus requires a private connection to be closed before its last reference goes, so the
    // order matters.
    dbus_connection_close(m_conn);
    dbus_connection_unref(m_conn);
}

// Takes over msg and releases it, so callers must not touch it afterwards. The reply belongs to
// the caller. Null covers a null msg, a timeout and an error reply alike.
DBusMessage* MprisBus::callBlocking(DBusMessage* msg, int timeoutMs) {
    if (!msg) return nullptr;
    DBusError err;
    dbus_error_init(&err);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(m_conn, msg, timeoutMs, &err);
    dbus_error_free(&err);
    dbus_message_unref(msg);
    return reply;
}

bool MprisBus::addMatch(const std::string& rule) {
    DBusError err;
    dbus_error_init(&err);
    // Passing an error makes libdbus wait for the bus's answer, so false also reports a rule the
    // bus refused.
    dbus_bus_add_match(m_conn, rule.c_str(), &err);
    const bool ok = !dbus_error_is_set(&err);
    dbus_error_free(&err);
    return ok;
}

// Asks for all names, then for the owner of each player name in turn. The calls block one after
// another for up to 2 seconds each, so a stalled bus delays the caller by their sum.
std::vector<std::pair<std::string, std::string>> MprisBus::listPlayers() {
    std::vector<std::pair<std::string, std::string>> out;
    DBusMessage* reply = callBlocking(newCall(kBusName, kBusPath, kBusName, "ListNames"), 2000);
    if (!reply) return out;
    std::vector<std::string> names;
    DBusMessageIter it, el;
    if (dbus_message_iter_init(reply, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&it, &el);
        while (dbus_message_iter_get_arg_type(&el) == DBUS_TYPE_STRING) {
            const char* s = nullptr;
            dbus_message_iter_get_basic(&el, &s);
            const std::string_view name(s ? s : "");
            // Copied into names because s points into the reply, which is released before the
            // owner calls start.
            if (PlayerNames::isPlayerName(name)) names.emplace_back(name);
            dbus_message_iter_next(&el);
        }
    }
    dbus_message_unref(reply);
    for (const auto& name : names) {
        DBusMessage* call = newCall(kBusName, kBusPath, kBusName, "GetNameOwner");
        const char* n = name.c_str();
        if (!call || !dbus_message_append_args(call, DBUS_TYPE_STRING, &n, DBUS_TYPE_INVALID)) {
            // callBlocking has not taken the message yet, so it is released here.
            if (call) dbus_message_unref(call);
            continue;
        }
        DBusMessage* r = callBlocking(call, 2000);
        if (!r) continue; // the name went away in between
        const char* owner = nullptr;
        DBusError err;
        dbus_error_init(&err);
        // owner points into r, so the pair is built before r is released.
        if (dbus_message_get_args(r, &err, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID) && owner)
            out.emplace_back(name, owner);
        dbus_error_free(&err);
        dbus_message_unref(r);
    }
    return out;
}

// Sends three calls per name and then collects the replies by index. Answers keep the order of
// uniqueNames, but names without a Player reply are missing, so match them by uniqueName and not
// by position.
std::vector<MprisBus::Answer> MprisBus::query(const std::vector<std::string>& uniqueNames, int timeoutMs) {
    struct Pending {
        // A null slot means the call was never sent; take passes that on as a missing reply.
        DBusPendingCall* props = nullptr;
        DBusPendingCall* root = nullptr;
        DBusPendingCall* pid = nullptr;
    };
    std::vector<Pending> pending(uniqueNames.size());
    const auto send = [&](DBusMessage* msg, DBusPendingCall** slot) {
        if (!msg) return;
        // The slot can also be null after success if the connection is gone. The connection keeps
        // its own reference to a queued message, so ours is released either way.
        if (!dbus_connection_send_with_reply(m_conn, msg, slot, timeoutMs)) *slot = nullptr;
        dbus_message_unref(msg);
    };
    // Everything goes out before any reply is awaited, so the whole query costs one round trip.
    for (size_t i = 0; i < uniqueNames.size(); ++i) {
        const char* unique = uniqueNames[i].c_str();
        DBusMessage* get = newCall(unique, kMprisPath, kProperties, "GetAll");
        const char* iface = kPlayerInterface;
        if (get && dbus_message_append_args(get, DBUS_TYPE_STRING, &iface, DBUS_TYPE_INVALID))
            send(get, &pending[i].props);
        else if (get)
            dbus_message_unref(get);
        DBusMessage* root = newCall(unique, kMprisPath, kProperties, "GetAll");
        const char* rootIface = kRootInterface;
        if (root && dbus_message_append_args(root, DBUS_TYPE_STRING, &rootIface, DBUS_TYPE_INVALID))
            send(root, &pending[i].root);
        else if (root)
            dbus_message_unref(root);
        // Asked of the bus and not of the player, so even a hung player can have its pid reported.
        DBusMessage* pid = newCall(kBusName, kBusPath, kBusName, "GetConnectionUnixProcessID");
        if (pid && dbus_message_append_args(pid, DBUS_TYPE_STRING, &unique, DBUS_TYPE_INVALID))
            send(pid, &pending[i].pid);
        else if (pid)
            dbus_message_unref(pid);
    }
    dbus_connection_flush(m_conn);

    // Waits for one reply and gives its ownership to the caller. A timeout arrives as an error
    // message made by libdbus, so the type check drops it together with real errors.
    const auto take = [](DBusPendingCall* call, double* at) -> DBusMessage* {
        if (!call) return nullptr;
        dbus_pending_call_block(call);
        // Stamped before any parsing, to keep readAt close to the position it belongs to.
        if (at) *at = wallSeconds();
        DBusMessage* reply = dbus_pending_call_steal_reply(call);
        dbus_pending_call_unref(call);
        if (reply && dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) {
            dbus_message_unref(reply);
            return nullptr;
        }
        return reply;
    };

    std::vector<Answer> out;
    for (size_t i = 0; i < uniqueNames.size(); ++i) {
        Answer a;
        a.properties.uniqueName = uniqueNames[i];
        // All three replies are taken before the continue below, so no pending call or message
        // leaks when a player gave no properties.
        DBusMessage* props = take(pending[i].props, &a.properties.readAt);
        DBusMessage* root = take(pending[i].root, nullptr);
        DBusMessage* pid = take(pending[i].pid, nullptr);
        if (pid) {
            dbus_uint32_t value = 0;
            DBusError err;
            dbus_error_init(&err);
            if (dbus_message_get_args(pid, &err, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID)) a.pid = value;
            dbus_error_free(&err);
            dbus_message_unref(pid);
        }
        if (root) {
            DBusMessageIter it;
            if (dbus_message_iter_init(root, &it)) readRootProperties(&it, a.properties);
            dbus_message_unref(root);
        }
        // Only the Player properties decide whether an answer is kept; without the root reply the
        // identity fields stay unset, and without the pid reply pid stays 0.
        if (!props) continue;
        DBusMessageIter it;
        if (dbus_message_iter_init(props, &it)) readPlayerProperties(&it, a.properties);
        dbus_message_unref(props);
        out.push_back(std::move(a));
    }
    return out;
}

// True means the message was queued, not that the player acted on it. Nothing here flushes the
// connection, so a caller about to exit must do that first.
bool MprisBus::callPlayer(const std::string& uniqueName, const char* method,
                          const std::function<bool(DBusMessage*)>& appendArgs) {
    DBusMessage* msg = newCall(uniqueName.c_str(), kMprisPath, kPlayerInterface, method);
    if (!msg) return false;
    // An appendArgs that returns false cancels the call, and the half-built message is released
    // unsent.
    bool ok = !appendArgs || appendArgs(msg);
    if (ok) {
        // Tells the player not to answer, since no one would read the reply.
        dbus_message_set_no_reply(msg, TRUE);
        ok = dbus_connection_send(m_conn, msg, nullptr);
    }
    dbus_message_unref(msg);
    return ok;
}

} // namespace zorbel
