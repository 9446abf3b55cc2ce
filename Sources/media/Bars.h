#pragma once

#include <QColor>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

// The five-bar music visualizer: live spectrum bands (or a generated wave without a meter) while
// music plays, random steps with audio-reactive bars off, flat bars when paused or with reduced
// motion, a note with the visualizer off. Tinted with the artwork's tint. Its timers run only while
// it is on screen and moving; while the meter runs and tells of its readings, the live face draws a
// frame per reading instead of timing its own.
class Bars : public QWidget {
    Q_OBJECT
public:
    // The live spectrum meter as the bars see it. The bars hold it while their live face is on
    // screen; a meter that is not running leaves them on the generated wave.
    class Meter {
    public:
        virtual ~Meter() = default;
        virtual void retain() = 0;
        virtual void release() = 0;
        virtual bool running() const = 0;
        virtual double band(int i) const = 0; // 0 to 1
        // Calls `read` in `context`'s thread after each new reading; a meter that cannot tell
        // returns no connection, and the bars then time their frames themselves.
        virtual QMetaObject::Connection onRead(QObject* context, const std::function<void()>& read) {
            (void)context;
            (void)read;
            return {};
        }
    };
    // Installs the meter every bar view uses (not owned); nullptr puts the system's meter back.
    static void setMeter(Meter* meter);

    Bars(bool playing, bool tall, bool always, QWidget* parent = nullptr);
    ~Bars() override;

    void setPlaying(bool playing);
    void setTall(bool tall);

    enum class Face { Note, Stepped, Live };
    Face face() const;
    const std::array<double, 5>& heights() const { return m_heights; }
    QColor tint() const;
    // How often a timer or a reading woke the view (frames and steps), for tests and benchmarks.
    int wakeUps() const { return m_wakeUps; }
    bool animating() const;
    bool holdsMeter() const { return m_holding; }
    // The live frames follow the meter's readings.
    bool paced() const { return bool(m_reading); }

    // The live face's arithmetic.
    static double target(int bar, bool tall, std::optional<double> band, double seconds);
    static double smoothed(double height, double target);
    // Seconds since 1 January 2001, the wave's time.
    static double waveTime();

    // One live frame: the targets, the smoothing, a repaint; false when no bar moved.
    bool frame();
    // One step of the stepped face: new random heights, eased in over 0.3 s.
    void step();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void hold(bool on);
    void tick();
    void reading();

    bool m_playing, m_tall, m_always;
    std::array<double, 5> m_heights{3, 3, 3, 3, 3};
    std::array<double, 5> m_from{3, 3, 3, 3, 3}, m_to{3, 3, 3, 3, 3};
    QTimer m_timer;
    // While the frames follow readings: the wait for the next one.
    QTimer m_quiet;
    QMetaObject::Connection m_reading;
    QVariantAnimation m_ease;
    int m_wakeUps = 0;
    bool m_holding = false;
    Face m_face = Face::Stepped;
    QColor m_tint;
};
