#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

// Temperatures and fan speeds by four-character key, in the key scheme of a system management
// controller: "Tp00", "Tp01"… for each processor temperature (the chip driver's, else the package's
// thermal zone), "Tg00"… for each graphics temperature, "FNum" for the number of fans and "F0Ac",
// "F1Ac"… for each fan's speed. The keys stand for the hwmon and thermal-zone sensors of sysfs found
// on first use and are never looked for again; a machine without sensors has no keys. Reads block on
// sysfs, so they belong on a worker; one object may be used from several threads.
class SMC {
public:
    explicit SMC(QString sysRoot = QStringLiteral("/sys"));
    SMC(const SMC&) = delete;
    SMC& operator=(const SMC&) = delete;

    // Every key: the processor temperatures, the graphics temperatures, then the fans.
    QStringList keys() const;
    // The key's reading now: degrees Celsius, revolutions per minute, or the fan count; none for an
    // unknown key or a sensor that does not answer.
    std::optional<double> read(const QString& key) const;
    // The mean of the plausible temperatures among the keys' readings; none without any.
    std::optional<double> average(const QStringList& keys) const;

    // The readings strictly between 10 and 125 °C, averaged: sensors that report 0, sentinels or
    // nonsense drop out. None without any.
    static std::optional<double> plausibleMean(const QList<double>& celsius);

    // The code of a key: its bytes in order, the first in the most significant position.
    static quint32 code(const QString& key);
    // The four characters of a code; empty when one of them is not ASCII.
    static QString name(quint32 code);
    // A value as the controller stores it: "flt " four bytes of a little-endian float, "sp78" a
    // big-endian signed 16-bit number over 256, "fpe2" a big-endian unsigned one over 4, "ui8 ",
    // "ui16" and "ui32" an unsigned big-endian number of one to eight bytes. Another type, another
    // length or a value that is no finite number gives none.
    static std::optional<double> decode(const QByteArray& bytes, const QString& type);

private:
    struct Sensor {
        QString path;
        double scale = 1; // the file's unit in the key's unit
    };
    void find() const;

    QString m_sysRoot;
    mutable std::once_flag m_found;
    mutable QStringList m_keys;
    mutable QHash<QString, Sensor> m_sensors;
    mutable int m_fans = 0;
};
