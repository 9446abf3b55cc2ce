#pragma once

#include "ui/PaintCache.h"

#include <QColor>
#include <QDateTime>
#include <QRegion>
#include <QTimeZone>
#include <QWidget>

#include <optional>

class QLabel;
class WidgetHeading;

// A round dial with hands for an instant in a zone, drawn in the largest square centred in the
// space it is given: numerals or twelve ticks, orange second hand and centre dot.
class AnalogClock : public QWidget {
    Q_OBJECT
public:
    struct Angles {
        double hour = 0;
        double minute = 0;
        double second = 0;
        bool operator==(const Angles&) const = default;
    };
    // Degrees clockwise from twelve; the second hand jumps.
    static Angles angles(const QDateTime& date, const QTimeZone& zone);
    static Angles angles(const QTime& wallClock);
    // The square the dial fills inside `space`.
    static QRectF dial(const QRectF& space);
    static void paint(QPainter& painter, const QRectF& space, const QDateTime& date, const QTimeZone& zone,
                      bool numbers, const QColor& face, const QColor& ink);
    // The two layers of `paint` in the dial's square: what stays, then the hands.
    static void paintFace(QPainter& painter, const QRectF& dial, bool numbers, const QColor& face, const QColor& ink);
    static void paintHands(QPainter& painter, const QRectF& dial, const Angles& angles, const QColor& ink);
    // Where paintHands draws, rounded out to whole pixels.
    static QRegion handsArea(const QRectF& dial, const Angles& angles);

    AnalogClock(bool numbers, QColor face, QColor ink, QWidget* parent = nullptr);
    void show(const QDateTime& date, const QTimeZone& zone, QColor face, QColor ink);
    // The same in this machine's local time.
    void showLocal(const QDateTime& date, QColor face, QColor ink);
    QDateTime date() const { return m_date; }
    QColor face() const { return m_face; }
    QColor ink() const { return m_ink; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showAt(const QDateTime& date, const std::optional<QTimeZone>& zone, QColor face, QColor ink);
    Angles shownAngles() const;

    bool m_numbers;
    QColor m_face;
    QColor m_ink;
    QDateTime m_date;
    std::optional<QTimeZone> m_zone; // none: local time
    PaintCache m_faceCache;
};

// The analog clock: one numbered dial on black, 12 in from the edges.
class ClockWidget : public QWidget {
    Q_OBJECT
public:
    explicit ClockWidget(QWidget* parent = nullptr);
    AnalogClock* dial() const { return m_dial; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnalogClock* m_dial;
};

// The digital clock: weekday, time, then date and the zone's short name at the bottom.
class DigitalClockWidget : public QWidget {
    Q_OBJECT
public:
    explicit DigitalClockWidget(QWidget* parent = nullptr);
    void render(const QDateTime& now);

    // The zone's short generic name, empty when the system has none.
    static QString zoneName(const QTimeZone& zone, const QDateTime& at);

    QString heading() const;
    QString time() const;
    QString date() const;
    QString zone() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QDateTime m_now;
    QString m_shown; // the minute, width and locale the texts were made for
    WidgetHeading* m_heading;
    QLabel* m_time;
    QLabel* m_date;
    QLabel* m_zone;
};
