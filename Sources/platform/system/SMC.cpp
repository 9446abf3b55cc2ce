/*
 * Gives sysfs sensor files short keys once and reads the files on demand. find() runs under a
 * once_flag from both keys() and read(), and fills the key list, the table of paths and scales,
 * and the fan count. Nothing here changes those afterwards, so threads can share one object
 * without a lock. average() sends each key through read() and leaves the filtering to
 * plausibleMean(). The static conversions between keys, codes and stored bytes touch none of this
 * state.
 */
#include "platform/system/SMC.h"

#include "platform/system/SysFiles.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

const QStringList kCpuChips{"coretemp", "k10temp", "k8temp", "zenpower", "cpu_thermal", "soc_thermal"};
const QStringList kGpuChips{"amdgpu", "radeon", "nouveau"};

// Sensor files of one kind ("temp", "fan") in the order of their numbers.
QStringList inputs(const QDir& dir, const QString& kind) {
    // Numeric order matters because the position becomes part of the key: by name alone
    // temp10_input would come before temp2_input.
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    QStringList files = dir.entryList({kind + QStringLiteral("*_input")}, QDir::Files);
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return digits.match(a).captured(1).toInt() < digits.match(b).captured(1).toInt();
    });
    return files;
}

QString chipName(const QDir& dir, const QString& file) {
    // The attribute ends in a newline, which has to go before the exact comparisons with chip and
    // zone names.
    return QString::fromUtf8(SysFiles::read(dir.filePath(file), 64)).trimmed();
}

// "Tp" and a number of at least two digits: Tp00, Tp01 … Tp99, Tp100.
QString numberedKey(const char* prefix, qsizetype i) {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

std::optional<double> finiteNumber(double v) { return std::isfinite(v) ? std::optional<double>(v) : std::nullopt; }

// An empty array gives 0 and only the last eight bytes of a longer one remain, so decode() checks
// the length first. The cast to quint8 keeps bytes above 0x7f from being sign-extended over the
// higher ones.
quint64 bigEndian(const QByteArray& bytes) {
    quint64 v = 0;
    for (const char b : bytes) v = v << 8 | quint8(b);
    return v;
}

} // namespace

SMC::SMC(QString sysRoot) : m_sysRoot(std::move(sysRoot)) {}

void SMC::find() const {
    // Other callers wait here until the first search is complete, and only then read the members.
    // A return inside the lambda ends the search, not the promise that it ran once.
    std::call_once(m_found, [this] {
        QStringList cpu, gpu, fans;
        const QDir hwmon(m_sysRoot + QStringLiteral("/class/hwmon"));
        for (const QString& name : SysFiles::numbered(hwmon, QStringLiteral("hwmon"))) {
            const QDir dir(hwmon.filePath(name));
            const QString chip = chipName(dir, QStringLiteral("name"));
            QStringList* temps = kCpuChips.contains(chip) ? &cpu : kGpuChips.contains(chip) ? &gpu : nullptr;
            // Drive and board sensors are left out: some are slow to answer, and none is the
            // processor's or the graphics card's.
            if (temps)
                for (const QString& file : inputs(dir, QStringLiteral("temp"))) *temps << dir.filePath(file);
            // Fans are taken from every chip, also from those whose temperatures are skipped.
            for (const QString& file : inputs(dir, QStringLiteral("fan"))) fans << dir.filePath(file);
        }
        // Without a processor chip driver the package's thermal zone stands in.
        if (cpu.isEmpty()) {
            const QDir thermal(m_sysRoot + QStringLiteral("/class/thermal"));
            for (const QString& zone : SysFiles::numbered(thermal, QStringLiteral("thermal_zone"))) {
                const QDir dir(thermal.filePath(zone));
                const QString type = chipName(dir, QStringLiteral("type"));
                if (type == QLatin1String("x86_pkg_temp") || type.startsWith(QLatin1String("cpu")))
                    cpu << dir.filePath(QStringLiteral("temp"));
            }
        }
        // Temperatures are written in thousandths of a degree, fan speeds in revolutions per minute.
        for (qsizetype i = 0; i < cpu.size(); ++i) {
            m_keys << numberedKey("Tp", i);
            m_sensors.insert(m_keys.last(), {cpu[i], 0.001});
        }
        for (qsizetype i = 0; i < gpu.size(); ++i) {
            m_keys << numberedKey("Tg", i);
            m_sensors.insert(m_keys.last(), {gpu[i], 0.001});
        }
        if (fans.isEmpty()) return;
        m_fans = int(fans.size());
        // FNum is listed as a key but has no entry in m_sensors, since no file holds it; read()
        // answers it from m_fans.
        m_keys << QStringLiteral("FNum");
        for (qsizetype i = 0; i < fans.size(); ++i) {
            m_keys << QStringLiteral("F%1Ac").arg(i);
            m_sensors.insert(m_keys.last(), {fans[i], 1});
        }
    });
}

QStringList SMC::keys() const {
    find();
    return m_keys;
}

std::optional<double> SMC::read(const QString& key) const {
    find();
    if (key == QLatin1String("FNum")) return m_fans > 0 ? std::optional<double>(m_fans) : std::nullopt;
    const auto it = m_sensors.constFind(key);
    if (it == m_sensors.cend()) return std::nullopt;
    // The file is read again on each call; only its path is remembered.
    const auto raw = SysFiles::number(it->path);
    if (!raw) return std::nullopt;
    return *raw * it->scale;
}

// A key without a reading is skipped and does not pull the mean towards zero.
std::optional<double> SMC::average(const QStringList& keys) const {
    QList<double> readings;
    for (const QString& key : keys)
        if (const auto v = read(key)) readings << *v;
    return plausibleMean(readings);
}

// Readings of 0, 40, 50 and 127 give 45. NaN fails both comparisons and drops out as well.
std::optional<double> SMC::plausibleMean(const QList<double>& celsius) {
    double sum = 0;
    int n = 0;
    for (const double c : celsius)
        if (c > 10 && c < 125) {
            sum += c;
            ++n;
        }
    if (n == 0) return std::nullopt;
    return sum / n;
}

// "Tp00" becomes 0x54703030.
quint32 SMC::code(const QString& key) {
    quint32 c = 0;
    for (const char b : key.toUtf8()) c = c << 8 | quint8(b);
    return c;
}

// Undoes code() for keys of four ASCII characters. Zero bytes are kept as characters, so a result
// that is not empty is four characters long.
QString SMC::name(quint32 code) {
    QString out;
    for (const int shift : {24, 16, 8, 0}) {
        const auto byte = quint8(code >> shift);
        if (byte > 0x7f) return {};
        out += QLatin1Char(char(byte));
    }
    return out;
}

std::optional<double> SMC::decode(const QByteArray& bytes, const QString& type) {
    if (type == QLatin1String("flt ")) {
        if (bytes.size() != 4) return std::nullopt;
        quint32 bits = 0;
        // Starts at the last byte, the most significant one: 00 00 28 42 becomes 0x42280000, which
        // is 42.0.
        for (int i = 3; i >= 0; --i) bits = bits << 8 | quint8(bytes[i]);
        return finiteNumber(std::bit_cast<float>(bits));
    }
    if (type == QLatin1String("sp78")) {
        if (bytes.size() != 2) return std::nullopt;
        // The value is cut to 16 bits before it is made signed, or negative temperatures would
        // come out as large positive ones. 0x2A80 gives 42.5 and 0xFF00 gives -1.
        return double(qint16(quint16(bigEndian(bytes)))) / 256;
    }
    if (type == QLatin1String("fpe2")) {
        if (bytes.size() != 2) return std::nullopt;
        // The low two bits are quarters: 0x12C0 is 4800, which gives 1200.
        return double(bigEndian(bytes)) / 4;
    }
    if (type == QLatin1String("ui8 ") || type == QLatin1String("ui16") || type == QLatin1String("ui32")) {
        // More than eight bytes would not fit; none is no number at all.
        if (bytes.isEmpty() || bytes.size() > 8) return std::nullopt;
        // The length of the bytes decides the width, not the number in the type name. Values above
        // 2^53 are rounded to the nearest double.
        return double(bigEndian(bytes));
    }
    return std::nullopt;
}
