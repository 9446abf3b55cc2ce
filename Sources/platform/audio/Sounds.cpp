#include "platform/audio/Sounds.h"

#include "platform/base/SerialQueue.h"
#include <QHash>
#include <QMutex>
#include <QThreadPool>

#include <canberra.h>

namespace {

const QHash<QString, QString>& eventTable() {
    // Each classic name gets a distinct event of a similar character.
    static const QHash<QString, QString> table = {
        {"Basso", "dialog-error"},
        {"Blow", "service-login"},
        {"Bottle", "device-added"},
        {"Frog", "window-question"},
        {"Funk", "dialog-warning"},
        {"Glass", "complete"},
        {"Hero", "network-connectivity-established"},
        {"Morse", "window-attention"},
        {"Ping", "message-new-instant"},
        {"Pop", "audio-volume-change"},
        {"Purr", "power-plug"},
        {"Sosumi", "bell"},
        {"Submarine", "device-removed"},
        {"Tink", "message"},
    };
    return table;
}

QMutex g_playerLock;
Sounds::Player* g_player = nullptr;

// Runs only on the one sound thread, so the context needs no lock.
void playOnSoundThread(const QByteArray& eventId) {
    static ca_context* context = nullptr;
    if (!context) {
        if (ca_context_create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Lumbra", CA_PROP_CANBERRA_XDG_THEME_NAME,
                                "freedesktop", nullptr);
        // No sound server now: silence, and a fresh try with the next sound.
        if (ca_context_open(context) != CA_SUCCESS) {
            ca_context_destroy(context);
            context = nullptr;
            return;
        }
    }
    ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId.constData(), nullptr);
}

QThreadPool& soundThread() {
    // Lives until the process ends: a sound may still be starting while the program exits.
    static QThreadPool* pool = newSerialQueue(true);
    return *pool;
}

} // namespace

namespace Sounds {

std::optional<QString> eventFor(const QString& name) {
    const QString& key = name == QLatin1String("Default") ? QStringLiteral("Tink") : name;
    const auto it = eventTable().constFind(key);
    if (it == eventTable().constEnd()) return std::nullopt;
    return *it;
}

void play(const QString& name) {
    const std::optional<QString> event = eventFor(name);
    if (!event) return;
    {
        QMutexLocker lock(&g_playerLock);
        if (g_player) {
            g_player->play(*event);
            return;
        }
    }
    const QByteArray id = event->toUtf8();
    soundThread().start([id] { playOnSoundThread(id); });
}

void install(Player* player) {
    QMutexLocker lock(&g_playerLock);
    g_player = player;
}

} // namespace Sounds
