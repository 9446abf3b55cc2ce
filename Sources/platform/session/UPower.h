#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

// UPower's display device on the system bus: its time estimates, and the news that the power
// state changed. Without UPower the kernel's own power-supply events stand in for the news.
namespace UPower {

inline const QString kService = QStringLiteral("org.freedesktop.UPower");
inline const QString kDisplayDevice = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");

struct Times {
    std::optional<int> toEmpty, toFull; // minutes, each only while UPower has an estimate
};

// Asks the display device; blocks for at most half a second, so it runs on a worker. None when
// UPower does not answer.
std::optional<Times> displayTimes(const QDBusConnection& bus);

} // namespace UPower

// Emits `changed` when the power state may have changed: on UPower's property changes of its
// display device (from the owner of the UPower name only), else on the kernel's power-supply
// events, else never (the tick still polls).
class PowerEvents : public QObject {
    Q_OBJECT
public:
    enum class Source { None, UPower, Kernel };

    explicit PowerEvents(QObject* parent = nullptr);
    ~PowerEvents() override;

    // Watches UPower on the bus when it is there or can be started, else the kernel.
    Source start(const QDBusConnection& bus);
    // Watches UPower on the bus whether or not it runs yet (tests).
    bool watchUPower(const QDBusConnection& bus);
    Source source() const { return m_source; }

signals:
    void changed();

private slots:
    void displayDeviceChanged();

private:
    bool watchKernel();

    Source m_source = Source::None;
};
