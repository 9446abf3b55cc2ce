#pragma once

#include <QDBusConnection>
#include <QFuture>
#include <QString>
#include <optional>

// The built-in screen's backlight: read from sysfs, written through logind, which lets the user of
// the session set it without root.
namespace Backlight {

struct Device {
    QString name;    // "intel_backlight"
    QString folder;  // its sysfs folder
    int maximum = 0; // max_brightness
};

// The device the system itself would drive: firmware before platform before raw, by name within a
// type. None without one, or when its maximum is 0 (unusable).
std::optional<Device> device(const QString& sysRoot = QStringLiteral("/sys"));
// actual_brightness ÷ max_brightness, held to 0…1; none without a device or a reading.
std::optional<double> level(const QString& sysRoot = QStringLiteral("/sys"));
// The raw value logind is asked for: the level held to 0…1 times the maximum, rounded.
quint32 rawValue(double level, int maximum);

// Sets the level through the caller's logind session (Session.SetBrightness), off the main thread.
// The future reports whether logind accepted it; false without a device.
QFuture<bool> set(double level, const QString& sysRoot = QStringLiteral("/sys"));
QFuture<bool> set(double level, const QDBusConnection& bus, const QString& sysRoot);

} // namespace Backlight
