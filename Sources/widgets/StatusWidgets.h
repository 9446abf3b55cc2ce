#pragma once

#include "widgets/Feeds.h"

#include <QWidget>

class QLabel;
class PeekButton;
class Ring;
class WidgetHeading;

// A battery as a ring with a symbol in the middle and the percent under it; green above 20 %,
// red at 20 % or less, a bolt on top while on external power.
class BatteryRing : public QWidget {
    Q_OBJECT
public:
    BatteryRing(const QString& symbol, std::optional<int> percent, bool charging, int size, QWidget* parent = nullptr);
    static QColor color(std::optional<int> percent);
    static double progress(std::optional<int> percent);
    static QString caption(std::optional<int> percent);
    static constexpr int kBoltRoom = 9;
    QString symbol() const { return m_symbol; }
    bool charging() const { return m_charging; }
    // The charging mark on the ring's top, null without one.
    QWidget* bolt() const { return m_bolt; }
    QString captionText() const;
    Ring* ring() const { return m_ring; }
    // The ring's square inside the view.
    QRect ringFrame() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBolt();
    QString m_symbol;
    bool m_charging;
    int m_size;
    Ring* m_ring;
    QLabel* m_caption;
    QWidget* m_bolt = nullptr;
};

// The computer's battery and up to three accessories, or three empty places without any.
class BatteriesWidget : public QWidget {
    Q_OBJECT
public:
    explicit BatteriesWidget(BatteriesFeed feed, QWidget* parent = nullptr);
    void render();
    // The columns in order: rings, or placeholders (plain widgets) after the computer's.
    QList<QWidget*> columns() const { return m_columns; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BatteriesFeed m_feed;
    QList<QWidget*> m_columns;
};

// A 42-point gauge ring with the whole percent in it and a label under it.
class GaugeRing : public QWidget {
    Q_OBJECT
public:
    GaugeRing(const QString& label, const QColor& color, QWidget* parent = nullptr);
    void setValue(double value);
    // The percent with the fraction dropped; "—" for a value that is no finite number.
    static QString number(double value);
    QString numberText() const;
    Ring* ring() const { return m_ring; }

private:
    Ring* m_ring;
    QLabel* m_number;
};

// Processor, memory and disk gauges, the processor temperature and the first fan or the graphics
// temperature.
class SystemWidget : public QWidget {
    Q_OBJECT
public:
    explicit SystemWidget(SystemFeed feed, QWidget* parent = nullptr);
    void render();
    // "1234" for the first fan, else "GPU " and the graphics temperature.
    static QString lastText(const SystemFeed::Reading& r);
    QList<GaugeRing*> gauges() const { return m_gauges; }
    QString temperatureText() const;
    QString endText() const;
    bool showsFan() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SystemFeed m_feed;
    QList<GaugeRing*> m_gauges;
    QLabel* m_temp;
    QWidget* m_fanSymbol;
    QLabel* m_end;
};

// The shared countdown as a ring with the time left and the phase, with start or pause and stop.
class TimerWidget : public QWidget {
    Q_OBJECT
public:
    explicit TimerWidget(TimerFeed feed, QWidget* parent = nullptr);
    void render();
    // A full ring unless a phase runs or is paused.
    static double ringProgress(const TimerFeed::Reading& r);
    static QString phase(TimerFeed::Mode mode);
    QString timeText() const;
    QString phaseText() const;
    Ring* ring() const { return m_ring; }
    PeekButton* toggleButton() const { return m_toggle; }
    PeekButton* stopButton() const { return m_stop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimerFeed m_feed;
    Ring* m_ring;
    QLabel* m_time;
    QLabel* m_phase;
    PeekButton* m_toggle;
    PeekButton* m_stop;
};
