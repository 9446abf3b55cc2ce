#pragma once

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QWidget>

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
    };
    const QList<Column>& columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QList<Column> m_columns;
    QWidget* m_row;
};
