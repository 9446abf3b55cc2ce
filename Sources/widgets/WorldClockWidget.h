#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QWidget>

#include <optional>

class AnalogClock;
class TextLine;

// Up to four cities side by side: a small dial each, day or night, with the city's name and how
// far its time is from here.
class WorldClockWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kKey = "worldClock.zones";
    static constexpr auto kDefault = "America/New_York,Europe/London,Asia/Tokyo";

    // The zones of the stored text: split at commas, nothing trimmed, unknown names skipped, the
    // first four kept.
    static QList<QTimeZone> zones(const QString& text);
    // The last piece of the identifier with spaces for underscores: "America/New_York" → "New York".
    static QString cityName(const QString& identifier);
    // Day from 06:00 to 17:59 in the zone.
    static bool isDay(const QDateTime& at, const QTimeZone& zone);
    // "Today", "Tomorrow, +9H", "Yesterday, −5H", "Today, +5:30H" for `zone` against `here`.
    static QString offset(const QTimeZone& zone, const QDateTime& at, const QTimeZone& here);
    // The same for this moment and this machine's zone.
    static QString offset(const QTimeZone& zone);

    explicit WorldClockWidget(QWidget* parent = nullptr);
    void render(const QDateTime& now);

    struct Column {
        AnalogClock* dial;
        TextLine* city;
        TextLine* offset;
        QTimeZone zone;
        QColor face = Qt::white;
        QColor ink = Qt::black;
    };
    const QList<Column>& columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    // The zones' day or night and their offsets change on whole minutes, or with this machine's
    // offset: worked out then, while the hands follow every second.
    struct Minute {
        qint64 minute = 0;
        int here = 0; // this machine's offset from UTC, seconds
        bool operator==(const Minute&) const = default;
    };
    void renderMinute(const QDateTime& at, int here);
    QList<Column> m_columns;
    std::optional<Minute> m_minute;
    QWidget* m_row;
};
