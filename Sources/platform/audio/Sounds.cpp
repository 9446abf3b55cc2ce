#include "platform/audio/Sounds.h"

#include "platform/audio/SoundsModule.h"
#include "platform/base/EngineModule.h"
#include "platform/base/SerialQueue.h"
#include <QHash>
#include <QMutex>
#include <QThreadPool>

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

// The theme is played by its module, opened with the first sound on the sound thread; without it
// every sound is silence.
void playOnSoundThread(const QByteArray& eventId) {
    const auto* theme =
        static_cast<const SoundsTable*>(EngineModule::table(QStringLiteral("sounds"), SoundsTable::kVersion));
    if (theme) theme->play(eventId.constData());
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
