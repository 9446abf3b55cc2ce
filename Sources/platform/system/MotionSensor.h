#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// One reading of an accelerometer in g (a machine at rest reads about 1 in total), stamped on the
// steady clock when it was read.
struct MotionSample {
    double x = 0;
    double y = 0;
    double z = 0;
    qint64 steadyNs = 0;
};

// The machine's accelerometer, read on a worker thread and handed to the main thread in groups: an
// IIO accelerometer, through its buffer device when this user may read it and switch its buffer on,
// else its sysfs values polled up to 100 times a second; else an evdev accelerometer. Every path
// lies under a root: "/" but in tests.
class MotionSensor : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, IioBuffer, IioPolled, Evdev };

    explicit MotionSensor(QString root = QStringLiteral("/"), QObject* parent = nullptr);
    ~MotionSensor() override;

    // Finds a sensor and starts reading it; false with the reason when there is none to read.
    bool start(QString* why = nullptr);
    // Reads evdev records from an open descriptor (taken over), the axes' units per g given: what
    // `start` does once it has found a device. Public so a pipe can stand in for the device.
    void readEvents(int fd, std::array<double, 3> unitsPerG);
    // Stops the worker; no group arrives after it returns.
    void stop();
    bool running() const;
    Kind kind() const { return m_kind; }

    // The steady clock the samples are stamped on.
    static qint64 steadyNowNs();

    static constexpr int kPollHz = 100;
    // How long a worker gathers samples before it hands them over.
    static constexpr int kGroupMs = 50;

signals:
    // On the main thread, oldest first.
    void samples(const QList<MotionSample>& group);

private:
    struct Worker;
    bool startIio(QString* why);
    bool startEvdev(QString* why);
    void run(std::unique_ptr<Worker> worker, Kind kind);

    QString m_root;
    Kind m_kind = Kind::None;
    std::unique_ptr<Worker> m_worker;
};

// The parts of the IIO buffer format, public for tests.
namespace IioFormat {
// One channel's "type" file, such as "le:s16/16>>0" or "be:u12/16>>4".
struct Channel {
    bool bigEndian = false;
    bool isSigned = true;
    int bits = 0;
    int storageBits = 0;
    int shift = 0;
    int repeat = 1;
};
std::optional<Channel> parseType(const QString& text);
// The raw value of a channel stored at `data` (storageBits / 8 bytes).
qint64 decode(const uchar* data, const Channel& c);
} // namespace IioFormat
