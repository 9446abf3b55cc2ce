#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// External monitors' controls over DDC/CI, through libddcutil. Only the I2C buses of connected
// external display connectors are used: a bus found any other way may carry memory or sensor chips
// that a stray write can harm.
//
// Threads: every Channel call blocks (detection takes seconds on some machines, each transfer tens
// of milliseconds) and the library is not to be entered from two threads at once: make all calls
// from one serial worker.
namespace Ddc {

// A connected display connector that is not the built-in panel (eDP, LVDS, DSI) and has a DDC bus.
struct Connector {
    QString name; // "DP-1", "HDMI-A-2": the card prefix dropped
    int bus = -1; // N of /dev/i2c-N
    QByteArray edid;
    bool operator==(const Connector&) const = default;
};

// The connectors under <sysRoot>/class/drm, in name order. The bus comes from the connector's
// `ddc` link or its `i2c-N` child.
QList<Connector> connectors(const QString& sysRoot = QStringLiteral("/sys"));
// Whether a connector name is a built-in panel's.
bool internal(const QString& connector);
// The model name of an EDID's display-name descriptor (tag 0xFC); empty when there is none.
QString modelName(const QByteArray& edid);

// A monitor that answers DDC/CI, keyed by its connector.
struct Monitor {
    QString connector;
    QString model; // may be empty
    bool operator==(const Monitor&) const = default;
};

struct Reading {
    int current = 0;
    int maximum = 0;
    bool operator==(const Reading&) const = default;
};

// The DDC/CI channel to the monitors. `detect` with `again` drops what was found and looks anew.
class Channel {
public:
    virtual ~Channel() = default;
    virtual QList<Monitor> detect(bool again) = 0;
    virtual bool setVcp(const QString& connector, quint8 code, quint16 value) = 0;
    virtual std::optional<Reading> getVcp(const QString& connector, quint8 code) = 0;
};

// libddcutil's channel, keeping the displays on a connector of `connectors(sysRoot)`.
std::unique_ptr<Channel> libddcutil(const QString& sysRoot = QStringLiteral("/sys"));

} // namespace Ddc
