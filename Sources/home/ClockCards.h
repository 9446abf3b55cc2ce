#pragma once

#include "platform/base/Clock.h"
#include "ui/Card.h"

#include <QTimeZone>

class QVBoxLayout;
class TextLine;

// Re-reads its card on a fixed interval of the program's clock, only while the card is shown.
class CardTicker : public QObject {
public:
    CardTicker(QWidget* card, double seconds, std::function<void()> tick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arm();
    QWidget* m_card;
    double m_seconds;
    std::function<void()> m_tick;
    DelayedWorkHandle m_next;
};

// The local time in the locale's short style over the date ("full weekday, day, full month" in the
// locale's order), every second.
class ClockCard : public Card {
    Q_OBJECT
public:
    explicit ClockCard(QWidget* parent = nullptr);

    QString timeText() const;
    QString dateText() const;
    static constexpr auto kSkeleton = "EEEEdMMMM";

private:
    void refresh();
    TextLine* m_time;
    TextLine* m_date;
};

// The time in the zones of "worldClock.zones", every 30 s; zones the system does not know are left out.
class WorldClockCard : public Card {
    Q_OBJECT
public:
    explicit WorldClockCard(QWidget* parent = nullptr);

    struct Row {
        QString place;
        QTimeZone zone;
    };
    // The known zones of the list, in order, with their place names.
    static QList<Row> rows(const QString& zones);
    // The part after the last "/" with "_" as spaces; the whole identifier without a "/".
    static QString placeName(const QString& zone);
    // The shown rows as "place time".
    QStringList texts() const;

    static constexpr auto kDefault = "America/New_York,Europe/London,Asia/Tokyo";

private:
    void rebuild();
    void refresh();
    QVBoxLayout* m_rows;
    QList<std::pair<TextLine*, TextLine*>> m_lines;
    QList<QTimeZone> m_zones;
};
