#pragma once

#include "core/BatterySample.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QWidget>
#include <memory>
#include <optional>

class Defaults;
class SegmentedControl;
class SimpleRow;
class TextBlock;

// What the Battery pane's live rows read of the battery, lent by the composition root so
// settings/ names no monitor.
class BatteryFeed : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString statusLine() const = 0;
    virtual std::optional<int> health() const = 0;
    virtual std::optional<int> cycles() const = 0;
    virtual std::optional<double> temperature() const = 0;
    virtual QList<BatterySample> history() const = 0;
    // Reads health, cycle count and temperature again; `changed` follows when they moved.
    virtual void readHealth() = 0;

signals:
    void changed();
};

// The pane's four status lines: charge state, health, cycle count and temperature, "—" for what the
// battery does not report. Health is read again each time the rows come on screen.
class BatteryStatusRows : public QWidget {
    Q_OBJECT
public:
    explicit BatteryStatusRows(BatteryFeed& feed, QWidget* parent = nullptr);
    QList<SimpleRow*> rows() const { return m_rows; }
    QStringList values() const;

    static QString healthText(std::optional<int> health);
    static QString cyclesText(std::optional<int> cycles);
    static QString temperatureText(std::optional<double> celsius);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    BatteryFeed& m_feed;
    QList<SimpleRow*> m_rows;
};

// The charge over the last day, week or month, with a segmented choice of the span. The span is
// the row's own: 24 hours each time it is made.
class BatteryChart;
class BatteryHistoryRow : public QWidget {
    Q_OBJECT
public:
    explicit BatteryHistoryRow(BatteryFeed& feed, QWidget* parent = nullptr);
    ~BatteryHistoryRow() override;

    int rangeHours() const { return m_hours; }
    void setRangeHours(int hours);
    SegmentedControl* picker() const { return m_picker; }
    BatteryChart* chart() const { return m_chart; }

    // The samples later than `now` less the span, in history order; one exactly at the limit is out.
    static QList<BatterySample> within(const QList<BatterySample>& history, const QDateTime& now, int hours);

private:
    void rebuild();
    BatteryFeed& m_feed;
    std::unique_ptr<Defaults> m_choice;
    SegmentedControl* m_picker;
    BatteryChart* m_chart = nullptr;
    int m_hours = 24;
};

// A green area and line of the samples over a fixed 0–100 % scale, marked at 0, 50 and 100 % on
// the trailing side; under two samples the text that history fills in as the program runs.
class BatteryChart : public QWidget {
    Q_OBJECT
public:
    explicit BatteryChart(QList<BatterySample> samples, QWidget* parent = nullptr);
    const QList<BatterySample>& samples() const { return m_samples; }
    // The chart (drawn by the chart module), none while the waiting text shows or without the
    // module.
    QWidget* chartView() const { return m_view; }
    TextBlock* waiting() const { return m_waiting; }

    static constexpr int kHeight = 130;
    static QString waitingText();
    static QString unavailableText();

private:
    QList<BatterySample> m_samples;
    QWidget* m_view = nullptr;
    TextBlock* m_waiting = nullptr;
};
