#pragma once

#include "widgets/Feeds.h"

#include <QPainterPath>
#include <QWidget>

#include <optional>

class QLabel;
class WidgetHeading;

// The day as a dashed arc over a horizon, with the sun on it while it is up.
class SunArc : public QWidget {
    Q_OBJECT
public:
    // The drawing space is 44 high; the sun's glow may rise above it by this much.
    static constexpr int kHeight = 44;
    static constexpr int kOverhang = 8;
    explicit SunArc(QWidget* parent = nullptr);
    void setProgress(double progress);
    double progress() const { return m_progress; }
    static QPainterPath path(const QSizeF& size);
    static bool sunShown(double progress) { return progress > 0 && progress < 1; }
    static QPointF sunCentre(double progress, const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
};

// Which of sunrise and sunset comes next and when, the arc of the day and the other event's time.
class SunWidget : public QWidget {
    Q_OBJECT
public:
    struct State {
        bool rising = true;
        std::optional<QDateTime> next;
        std::optional<QDateTime> todaySunrise;
        std::optional<QDateTime> todaySunset;
        std::optional<QDateTime> nextSunrise; // the first sunrise after now
        double progress = 0;
    };
    static State evaluate(const SunFeed::Reading& r, const QDateTime& now);

    explicit SunWidget(SunFeed feed, QWidget* parent = nullptr);
    void render(const QDateTime& now);

    QString headingText() const;
    QString timeText() const;
    QString otherText() const;
    SunArc* arc() const { return m_arc; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SunFeed m_feed;
    WidgetHeading* m_heading;
    QLabel* m_time;
    SunArc* m_arc;
    QLabel* m_other;
    std::optional<qint64> m_lastBeat; // seconds since 1970 of the last render by the beat
};
