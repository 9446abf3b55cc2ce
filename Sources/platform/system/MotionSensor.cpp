/*
 * Finds an accelerometer and reads it on a thread of its own, turning raw values into g. `start`
 * tries the IIO devices, buffer before polling, and then evdev; each route fills a Worker and
 * passes it to `run`, which owns the thread loop. The thread gathers samples and posts them in
 * groups to the object's own thread, where the signal is emitted. `stop` must join the thread
 * before the Worker goes, because the loop uses its descriptors and layout through a plain
 * pointer.
 */
#include "platform/system/MotionSensor.h"

#include "platform/system/SysFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <libevdev/libevdev.h>
#include <linux/input.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kStandardGravity = 9.80665;
const char* const kAxes[3] = {"x", "y", "z"};

// ExistingOnly keeps a missing attribute from being created as an ordinary file, which matters
// when the root is a plain directory tree. A short write counts as failure.
bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) && f.write(text) == text.size();
}

// A value read again from the same open sysfs file.
std::optional<double> preadNumber(int fd) {
    char buf[64];
    // Reading at offset 0 makes sysfs produce the value afresh, so the file need not be reopened
    // for each sample. One byte of the buffer is kept back for the terminator.
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return std::nullopt;
    buf[n] = 0;
    char* end = nullptr;
    const double v = std::strtod(buf, &end);
    return end != buf ? std::optional<double>(v) : std::nullopt;
}

// A device's accelerometer channels: per axis the value in g is (raw + offset) × scale.
struct Axes {
    std::array<double, 3> scale{};
    std::array<double, 3> offset{};
};

// An axis's own scale or offset wins over the shared one. A missing offset counts as 0, but a
// missing scale or raw file rejects the device, since no value in g could be computed.
std::optional<Axes> accelAxes(const QDir& device) {
    Axes a;
    const std::optional<double> shared = SysFiles::number(device.filePath(QStringLiteral("in_accel_scale")));
    const double sharedOffset = SysFiles::number(device.filePath(QStringLiteral("in_accel_offset"))).value_or(0);
    for (int i = 0; i < 3; ++i) {
        const QString axis = QString::fromLatin1(kAxes[i]);
        if (!QFile::exists(device.filePath(QStringLiteral("in_accel_%1_raw").arg(axis)))) return std::nullopt;
        const std::optional<double> own =
            SysFiles::number(device.filePath(QStringLiteral("in_accel_%1_scale").arg(axis)));
        if (!own && !shared) return std::nullopt;
        // IIO scales give m/s², so dividing by standard gravity gives g: with a scale of
        // 0.00980665, a raw 1000 becomes 1 g.
        a.scale[i] = own.value_or(shared.value_or(1)) / kStandardGravity;
        a.offset[i] =
            SysFiles::number(device.filePath(QStringLiteral("in_accel_%1_offset").arg(axis))).value_or(sharedOffset);
    }
    return a;
}

} // namespace

namespace IioFormat {

// Reads, for example, "le:s12/16X2>>4" as little-endian, signed, 12 bits used of 16 stored, 2
// repeats, shift 4. The X part may be absent and then means one value.
std::optional<Channel> parseType(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(le|be):([su])(\\d+)/(\\d+)(?:X(\\d+))?>>(\\d+)$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    Channel c;
    c.bigEndian = m.captured(1) == QLatin1String("be");
    c.isSigned = m.captured(2) == QLatin1String("s");
    c.bits = m.captured(3).toInt();
    c.storageBits = m.captured(4).toInt();
    c.repeat = m.captured(5).isEmpty() ? 1 : m.captured(5).toInt();
    c.shift = m.captured(6).toInt();
    const bool whole = c.storageBits == 8 || c.storageBits == 16 || c.storageBits == 32 || c.storageBits == 64;
    // `decode` and the layout in `startIio` rely on these limits: whole bytes, a storage size that
    // is never 0 as a divisor, and value bits that fit after the shift. "le:s16/16>>4" is refused
    // because 16 + 4 exceeds 16.
    if (!whole || c.bits < 1 || c.bits + c.shift > c.storageBits || c.repeat < 1) return std::nullopt;
    return c;
}

// Example: bytes AB CD as "be:u12/16>>4" join to 0xABCD, shift to 0xABC and give 2748. As s12 the
// top bit, 0x800, is set, so the result is 2748 - 4096 = -1348.
qint64 decode(const uchar* data, const Channel& c) {
    const int bytes = c.storageBits / 8;
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i) {
        // The most significant byte goes in first: the first byte for big-endian, the last for
        // little-endian.
        const int at = c.bigEndian ? i : bytes - 1 - i;
        v = (v << 8) | data[at];
    }
    v >>= c.shift;
    // Shifting a 64-bit value by 64 is undefined, so full-width values skip both the mask and the
    // sign extension; they need neither.
    if (c.bits < 64) v &= (quint64(1) << c.bits) - 1;
    if (c.isSigned && c.bits < 64 && (v & (quint64(1) << (c.bits - 1)))) v |= ~((quint64(1) << c.bits) - 1);
    return qint64(v);
}

} // namespace IioFormat

struct MotionSensor::Worker {
    // Runs once no thread uses the descriptors. The buffer is switched off before the channels are
    // restored, because the kernel refuses changes to scan elements while the buffer runs.
    // `bufferEnable` is empty unless this Worker switched the buffer on.
    ~Worker() {
        for (int fd : polled)
            if (fd >= 0) ::close(fd);
        if (fd >= 0) ::close(fd);
        for (int w : wake)
            if (w >= 0) ::close(w);
        if (!bufferEnable.isEmpty()) writeText(bufferEnable, "0");
        putBack();
    }

    // The channels switched on for the buffer go back to how they were found.
    void putBack() {
        // Clearing the list makes a second call harmless: `startIio` may call this and the
        // destructor calls it again.
        for (const auto& [path, before] : switched) writeText(path, before);
        switched.clear();
    }

    // Polled sysfs values: one open file per axis.
    std::array<int, 3> polled{-1, -1, -1};
    // The buffer device or the evdev device.
    int fd = -1;
    Axes axes;
    // The buffer's record: where each axis lies in it, and its size.
    std::array<int, 3> at{};
    std::array<IioFormat::Channel, 3> channel{};
    int recordBytes = 0;
    QString bufferEnable;
    // Pairs of an enable file's path and its earlier content, only for channels this Worker
    // changed.
    QList<std::pair<QString, QByteArray>> switched;
    // Evdev units per g.
    std::array<double, 3> unitsPerG{1, 1, 1};

    int wake[2] = {-1, -1};
    std::atomic<bool> quit{false};
    // Shared with the posted groups, which can still sit in the event queue after the Worker is
    // destroyed.
    std::shared_ptr<std::atomic<bool>> live = std::make_shared<std::atomic<bool>>(true);
    std::thread thread;
};

MotionSensor::MotionSensor(QString root, QObject* parent) : QObject(parent), m_root(std::move(root)) {}

MotionSensor::~MotionSensor() { stop(); }

qint64 MotionSensor::steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool MotionSensor::running() const { return m_worker != nullptr; }

// Does nothing but report success when already running. `why` is filled only when both routes
// fail, and then holds both reasons.
bool MotionSensor::start(QString* why) {
    if (m_worker) return true;
    QString iioWhy;
    QString evdevWhy;
    if (startIio(&iioWhy) || startEvdev(&evdevWhy)) return true;
    if (why) *why = iioWhy + QStringLiteral("; ") + evdevWhy;
    return false;
}

// Takes the first device, in name order, that has three usable axes and can be read through its
// buffer or by polling. A buffer that cannot be set up leads to polling the same device before the
// next one is tried.
bool MotionSensor::startIio(QString* why) {
    const QDir devices(QDir(m_root).filePath(QStringLiteral("sys/bus/iio/devices")));
    const QStringList names =
        devices.entryList({QStringLiteral("iio:device*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QDir device(devices.filePath(name));
        const std::optional<Axes> axes = accelAxes(device);
        if (!axes) continue;
        auto w = std::make_unique<Worker>();
        w->axes = *axes;
        // The buffer first: one read brings many samples and nothing is missed between polls.
        const QString node = QDir(m_root).filePath(QStringLiteral("dev/") + name);
        const int fd = ::open(QFile::encodeName(node).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const QDir scan(device.filePath(QStringLiteral("scan_elements")));
            bool ok = true;
            for (const char* a : kAxes) {
                const QString en = scan.filePath(QStringLiteral("in_accel_%1_en").arg(QLatin1String(a)));
                // The old state is read before the write, as it could not be recovered afterwards.
                const QByteArray before = SysFiles::read(en, 256).trimmed();
                ok = ok && writeText(en, "1");
                // Noted only after a successful write, so `putBack` leaves alone channels that
                // were already on or could not be switched.
                if (ok && before != "1") w->switched.append({en, before.isEmpty() ? QByteArray("0") : before});
            }
            // Every enabled channel takes its place in the record, in the order of its index.
            struct Slot {
                int index;
                QString name;
                IioFormat::Channel c;
            };
            std::vector<Slot> order;
            // Channels other than the three axes count too if they are on, a timestamp for
            // instance: they take up room in the record and move what follows them.
            for (const QString& en : scan.entryList({QStringLiteral("*_en")}, QDir::Files)) {
                if (!ok || QString::fromLatin1(SysFiles::read(scan.filePath(en), 256)).trimmed() != QLatin1String("1"))
                    continue;
                const QString base = en.chopped(3);
                const std::optional<double> index = SysFiles::number(scan.filePath(base + QStringLiteral("_index")));
                const std::optional<IioFormat::Channel> c = IioFormat::parseType(
                    QString::fromLatin1(SysFiles::read(scan.filePath(base + QStringLiteral("_type")), 256)).trimmed());
                if (!index || !c) {
                    ok = false;
                    break;
                }
                order.push_back({int(*index), base, *c});
            }
            std::sort(order.begin(), order.end(), [](const Slot& a, const Slot& b) { return a.index < b.index; });
            int offset = 0;
            int widest = 1;
            int found = 0;
            for (const Slot& s : order) {
                const int bytes = s.c.storageBits / 8;
                // Each value is aligned to its own storage size. Three 16-bit axes lie at 0, 2 and
                // 4; a 64-bit timestamp after them starts at 8, not 6.
                offset = (offset + bytes - 1) / bytes * bytes;
                for (int i = 0; i < 3; ++i)
                    if (s.name == QStringLiteral("in_accel_%1").arg(QLatin1String(kAxes[i]))) {
                        w->at[i] = offset;
                        w->channel[i] = s.c;
                        ++found;
                    }
                offset += bytes * s.c.repeat;
                widest = std::max(widest, bytes);
            }
            // The record is padded to a multiple of its widest value, so that the next one is
            // aligned as well. Three 16-bit axes alone take 6 bytes; with a 64-bit timestamp at 8
            // the record is 16.
            w->recordBytes = (offset + widest - 1) / widest * widest;
            const QString enable = device.filePath(QStringLiteral("buffer/enable"));
            // Switched on last, when the channels are chosen and the layout is known.
            ok = ok && found == 3 && writeText(enable, "1");
            if (ok) {
                // The Worker gets the descriptor and the enable path only on success. On failure
                // the descriptor is closed here and the same Worker goes on to polling, so it must
                // not hold either.
                w->fd = fd;
                w->bufferEnable = enable;
                run(std::move(w), Kind::IioBuffer);
                return true;
            }
            ::close(fd);
            w->putBack();
        }
        for (int i = 0; i < 3; ++i) {
            const QString raw = device.filePath(QStringLiteral("in_accel_%1_raw").arg(QLatin1String(kAxes[i])));
            w->polled[i] = ::open(QFile::encodeName(raw).constData(), O_RDONLY | O_CLOEXEC);
        }
        // All three files must open; otherwise the Worker's destructor closes those that did and
        // the next device is tried.
        if (std::find(w->polled.begin(), w->polled.end(), -1) != w->polled.end()) continue;
        run(std::move(w), Kind::IioPolled);
        return true;
    }
    if (why) *why = QStringLiteral("no readable IIO accelerometer");
    return false;
}

// Accepts the first event device that is marked as an accelerometer and has X, Y and Z axes. Nodes
// that cannot be opened or queried are passed over.
bool MotionSensor::startEvdev(QString* why) {
    const QDir input(QDir(m_root).filePath(QStringLiteral("dev/input")));
    for (const QString& name : input.entryList({QStringLiteral("event*")}, QDir::System | QDir::Files, QDir::Name)) {
        const int fd = ::open(QFile::encodeName(input.filePath(name)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        libevdev* dev = nullptr;
        if (libevdev_new_from_fd(fd, &dev) < 0) {
            ::close(fd);
            continue;
        }
        bool accel = libevdev_has_property(dev, INPUT_PROP_ACCELEROMETER);
        std::array<double, 3> units{};
        const unsigned codes[3] = {ABS_X, ABS_Y, ABS_Z};
        for (int i = 0; i < 3 && accel; ++i) {
            accel = libevdev_has_event_code(dev, EV_ABS, codes[i]);
            // The kernel gives an accelerometer's resolution in units per g; drivers that leave it
            // out (the laptop free-fall sensors) report thousandths of a g.
            const int resolution = accel ? libevdev_get_abs_resolution(dev, codes[i]) : 0;
            // With the fallback of 1000 units per g, a reported 980 becomes 0.98 g.
            units[i] = resolution > 0 ? resolution : 1000;
        }
        // Freeing the libevdev handle leaves the descriptor open, so it can still be handed to
        // `readEvents`.
        libevdev_free(dev);
        if (!accel) {
            ::close(fd);
            continue;
        }
        readEvents(fd, units);
        return true;
    }
    if (why) *why = QStringLiteral("no readable evdev accelerometer");
    return false;
}

void MotionSensor::readEvents(int fd, std::array<double, 3> unitsPerG) {
    // Any earlier worker must end first: `run` replaces `m_worker`, and destroying a thread that
    // is still joinable terminates the program.
    stop();
    auto w = std::make_unique<Worker>();
    w->fd = fd;
    w->unitsPerG = unitsPerG;
    run(std::move(w), Kind::Evdev);
}

void MotionSensor::stop() {
    if (!m_worker) return;
    // Groups already queued check this flag before emitting, so clearing it silences those that
    // the join cannot call back.
    m_worker->live->store(false);
    m_worker->quit = true;
    const char byte = 0;
    if (::write(m_worker->wake[1], &byte, 1) < 0) {
        // The worker also looks at the flag after every wait.
    }
    // The join comes before the reset, which frees the descriptors and buffers the loop works
    // with. Samples gathered but not yet handed over are dropped.
    if (m_worker->thread.joinable()) m_worker->thread.join();
    m_worker.reset();
    m_kind = Kind::None;
}

void MotionSensor::run(std::unique_ptr<Worker> worker, Kind kind) {
    // Without a pipe both ends are -1: poll ignores a negative descriptor, and the loop sees
    // `quit` when its wait times out instead.
    if (::pipe2(worker->wake, O_CLOEXEC | O_NONBLOCK) != 0) worker->wake[0] = worker->wake[1] = -1;
    Worker* w = worker.get();
    // Called on the worker thread. The queued call runs in this object's thread, and Qt discards
    // it if the object is destroyed first.
    const auto hand = [this, live = w->live](QList<MotionSample> group) {
        QMetaObject::invokeMethod(
            this,
            [this, live, group = std::move(group)] {
                if (live->load()) emit samples(group);
            },
            Qt::QueuedConnection);
    };
    w->thread = std::thread([w, kind, hand] {
        QList<MotionSample> group;
        qint64 flushed = steadyNowNs();
        qint64 nextPoll = flushed;
        const qint64 pollNs = 1'000'000'000 / kPollHz;
        std::vector<uchar> pending;
        std::array<double, 3> last{};
        const auto add = [&](double x, double y, double z) { group.append({x, y, z, steadyNowNs()}); };
        while (!w->quit) {
            const qint64 now = steadyNowNs();
            // Polling waits until the next reading is due. The other kinds wait at most 50 ms, so
            // a started group is handed over even if the device falls silent.
            const qint64 dueNs = kind == Kind::IioPolled ? nextPoll - now : qint64(kGroupMs) * 1'000'000;
            pollfd fds[2] = {{w->wake[0], POLLIN, 0}, {w->fd, POLLIN, 0}};
            const int count = w->fd >= 0 ? 2 : 1;
            ::poll(fds, nfds_t(count), int(std::max<qint64>(0, dueNs / 1'000'000)));
            if (w->quit) break;
            if (kind == Kind::IioPolled && steadyNowNs() >= nextPoll) {
                nextPoll += pollNs;
                // Readings keep to a 10 ms grid, but after a delay longer than a period the grid
                // restarts from now instead of catching up with a burst.
                if (nextPoll < steadyNowNs()) nextPoll = steadyNowNs() + pollNs;
                std::array<double, 3> g{};
                bool ok = true;
                for (int i = 0; i < 3 && ok; ++i) {
                    const std::optional<double> raw = preadNumber(w->polled[i]);
                    ok = raw.has_value();
                    if (ok) g[i] = (*raw + w->axes.offset[i]) * w->axes.scale[i];
                }
                // If any axis fails to read, the whole sample is skipped rather than mixing new
                // values with zeros.
                if (ok) add(g[0], g[1], g[2]);
            }
            if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                uchar buf[4096];
                const ssize_t n = ::read(w->fd, buf, sizeof buf);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                    // The device went away (or the writer of a pipe closed it): nothing more comes.
                    ::close(w->fd);
                    // With -1 the loop polls only the wake pipe, still hands over what it has
                    // gathered, and the destructor does not close the descriptor twice.
                    w->fd = -1;
                } else if (n > 0) {
                    // A read may end in the middle of a record. The incomplete tail stays in
                    // `pending` until later bytes complete it.
                    pending.insert(pending.end(), buf, buf + n);
                    size_t used = 0;
                    if (kind == Kind::IioBuffer) {
                        const size_t size = size_t(w->recordBytes);
                        for (; size > 0 && pending.size() - used >= size; used += size) {
                            std::array<double, 3> g{};
                            for (int i = 0; i < 3; ++i)
                                g[i] = (double(IioFormat::decode(pending.data() + used + w->at[i], w->channel[i])) +
                                        w->axes.offset[i]) *
                                       w->axes.scale[i];
                            add(g[0], g[1], g[2]);
                        }
                    } else {
                        for (; pending.size() - used >= sizeof(input_event); used += sizeof(input_event)) {
                            input_event e;
                            // Copied out because the bytes in `pending` need not be aligned for an
                            // input_event.
                            std::memcpy(&e, pending.data() + used, sizeof e);
                            // ABS_X, ABS_Y and ABS_Z are 0, 1 and 2 and so index the arrays
                            // directly. The kernel sends only axes that changed, so `last` keeps
                            // the others until SYN_REPORT completes the sample.
                            if (e.type == EV_ABS && e.code <= ABS_Z)
                                last[e.code] = double(e.value) / w->unitsPerG[e.code];
                            else if (e.type == EV_SYN && e.code == SYN_REPORT)
                                add(last[0], last[1], last[2]);
                        }
                    }
                    pending.erase(pending.begin(), pending.begin() + qsizetype(used));
                }
            }
            if (!group.isEmpty() && steadyNowNs() - flushed >= qint64(kGroupMs) * 1'000'000) {
                hand(std::move(group));
                group = {};
                flushed = steadyNowNs();
            }
        }
    });
    // The move hands over the pointer only; the Worker stays at the address the thread already
    // uses.
    m_worker = std::move(worker);
    m_kind = kind;
}
