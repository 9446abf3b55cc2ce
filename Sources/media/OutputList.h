#pragma once

#include <QFutureWatcher>
#include <QWidget>

#include <functional>

class BlueZ;
class NotchModel;
class IslandSlider;

// The output picker of the now-playing tab: the output volume, a two-column grid of the audio
// outputs, one of paired Bluetooth audio devices not connected yet, and the Sound settings link.
// Picking an entry makes it the output (or starts connecting) and runs `done`. While on screen it
// asks the island for the height of its rows.
class OutputList : public QWidget {
    Q_OBJECT
public:
    // An output device of AudioControls::shared() (the audio model, or a stand-in that a scene or
    // test installs); `transport` is the four-character code of
    // its kind ("bltn", "blue", "hdmi", "dprt", "usb ", "virt", "airp", "grup"...).
    struct Device {
        QString id;
        QString name;
        QString transport;
    };
    // A paired Bluetooth device (BlueZ), keyed by its object path.
    struct Paired {
        QString path;
        QString name;
        QString address;
    };
    // The paired audio devices that are not connected, from the installed BlueZ facility (tests
    // install a stand-in); blocking, run off the main thread.
    static QList<Paired> scanPaired(const BlueZ& bluez);

    struct Target {
        QString id;
        QString name;
        QString icon;
        bool on = false;
        std::function<void()> pick;
    };

    OutputList(std::function<void()> done, NotchModel& model, QWidget* parent = nullptr);
    // With these paired devices only: Bluetooth is not asked.
    OutputList(std::function<void()> done, NotchModel& model, QList<Paired> paired, QWidget* parent = nullptr);
    ~OutputList() override;

    // As tall as its rows and the settings link; as wide as it is given.
    QSize sizeHint() const override;

    QList<Target> outputs() const;
    QList<Target> connectable() const;
    // The symbol of a transport type.
    static QString icon(const QString& transport);
    // The island's content height for that many entries.
    static double height(int outputs, int bluetooth, bool airPlay);
    void setPaired(const QList<Paired>& paired);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QList<Device> devices();
    struct Row {
        QRectF rect;
        Target target;
    };
    QList<Row> rows() const;
    bool airPlay() const;
    void askHeight();
    QRectF settingsRect() const;

    std::function<void()> m_done;
    NotchModel& m_model;
    QList<Paired> m_paired;
    bool m_scanPaired = true;
    IslandSlider* m_volume;
    QFutureWatcher<QList<Paired>> m_scan;
};
