#pragma once

#include "platform/base/Clock.h"
#include "platform/system/Ddc.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

// The external monitors' brightness over DDC/CI: finding them, sending a level (at most one write
// per monitor every 60 ms), reading a level back, and following the built-in display's brightness
// keys. Lives on the main thread; every channel call runs on one serial worker, so a monitor's
// read never falls between its writes.
class Displays : public QObject {
    Q_OBJECT
public:
    struct External {
        QString id;   // the connector, "DP-1"
        QString name; // the monitor's model name, "Display n" without one
        bool operator==(const External&) const = default;
    };
    using Levels = QHash<QString, double>;

    static constexpr quint8 kBrightness = 0x10;
    static constexpr double kThrottle = 0.06;

    // The Set VCP Feature request: length, opcode, code, value high and low, and the checksum that
    // starts from the destination and source addresses (0x6E ^ 0x51).
    static std::array<quint8, 6> setPacket(quint8 vcp, quint16 value);
    // A level 0…1 as the 0…100 the monitor is sent: 0 at or below 0, capped at 1, rounded half
    // away from zero.
    static int value(double level);
    // A reading as a level: a maximum of 0 counts as 1, the result is held to 0…1.
    static double level(const Ddc::Reading& reading);
    // The external list from what the channel found: names from the model, numbered in order where
    // there is none.
    static QList<External> externals(const QList<Ddc::Monitor>& monitors);

    // The channel is not owned; with no queue of its own a serial one is made.
    explicit Displays(Ddc::Channel& channel, QThreadPool* queue = nullptr, QObject* parent = nullptr);
    static Displays& shared();

    using Found = std::function<void(const QList<External>& externals, const Levels& levels)>;
    // Finds the monitors (looking anew with `redetect`) and reads each one's level, then hands both
    // to `done` on the main thread while `context` lives. Monitors that do not answer the read have
    // no level.
    void refresh(bool redetect, QObject* context, Found done);
    // Sends the level to the monitor; see `kThrottle`. A write that comes too soon is held and sent
    // when the window closes, if no later one replaced it, so a fast drag ends where it stopped.
    void setBrightness(const External& external, double level);
    // Sends the level to every monitor of the last list (found first when there is none yet), when
    // "displays.ddc" and "displays.keysControlExternal" are both on.
    void follow(float level);
    static bool following();

    // The monitors last found; empty before the first search.
    QList<External> last() const { return m_externals; }
    QThreadPool* queue() const { return m_queue; }

private:
    void send(const QString& id, int value);
    void write(const QString& id, int value);

    Ddc::Channel& m_channel;
    QThreadPool* m_queue;
    QList<External> m_externals;
    bool m_found = false;
    std::optional<int> m_followHeld; // the newest level to follow while the first search runs
    // Per monitor: the monotonic time of the last write, and the value held for the window's end.
    QHash<QString, qint64> m_lastWrite;
    QHash<QString, int> m_held;
    QHash<QString, DelayedWorkHandle> m_flush;
};
