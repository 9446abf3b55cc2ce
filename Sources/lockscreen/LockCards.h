#pragma once

#include "lockscreen/LockFeed.h"
#include "platform/base/Clock.h"

#include <QRegion>
#include <QTimeZone>
#include <QWidget>

class TextLine;

// The three texts an event card shows, fixed when the value is made.
struct EKEventLike {
    QString time;     // "All day", else the start's short time
    QString title;    // "Event" for an untitled one
    QString relative; // "in 2 hours" ahead of the start, "Now" from the start on
    static EKEventLike make(const LockFeed::Event& event, const QDateTime& now);
};

// A round card: the content centred in 72 × 72 on the dark translucent fill, with a faint rim.
class LockCircle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 72;
    explicit LockCircle(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};

// A wide card: the content at the leading edge, 14 in from the sides, `width` × 72 with round
// corners of 20.
class LockRect : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 72;
    static constexpr double kRadius = 20;
    LockRect(int width, QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};

// The world-clock circle's inside: the city code over the time in that zone, drawn again every
// 30 seconds while it is on screen.
class LockWorldClock : public QWidget {
    Q_OBJECT
public:
    LockWorldClock(const QTimeZone& zone, QWidget* parent = nullptr);
    bool ticking() const { return m_tick && !m_tick->cancelled() && !m_tick->done(); }
    QString timeText() const;
    void render();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void schedule();
    QTimeZone m_zone;
    TextLine* m_time;
    DelayedWorkHandle m_tick;
};

// The user's chosen pieces of live information for the lock screen, in one row of cards or in a
// single strip, filling the host and placed by "lockScreen.hPos". Shows only what has data.
class LockCards : public QWidget {
    Q_OBJECT
public:
    // On the installed feed.
    explicit LockCards(QWidget* parent = nullptr);
    explicit LockCards(LockFeed feed, QWidget* parent = nullptr);

    // One card that is present, in its layout's order.
    struct Card {
        QString id;
        int index = 0; // which accessory
        bool operator==(const Card&) const = default;
    };
    // Whether the card with that id is switched on.
    using Switch = std::function<bool(const QString& id)>;
    // The stored switches: "lockScreen.card." + id.
    static Switch switches();

    static bool playing(const LockFeed::Reading& r, const Switch& on);
    static std::optional<EKEventLike> event(const LockFeed::Reading& r, const Switch& on, const QDateTime& now);
    static QStringList due(const LockFeed::Reading& r, const Switch& on, const QDateTime& now);
    static bool timer(const LockFeed::Reading& r, const Switch& on);
    // The next sunrise or sunset after now, and whether it is a sunrise.
    struct Sun {
        QDateTime at;
        bool rise = false;
    };
    static std::optional<Sun> sun(const LockFeed::Reading& r, const QDateTime& now);
    // The first watch-list symbol with its day's change; none without a quote for it.
    struct Stock {
        QString symbol;
        double change = 0;
    };
    static std::optional<Stock> stock(const LockFeed::Reading& r);
    // The first zone of a "worldClock.zones" text; none when it names no zone.
    static std::optional<QTimeZone> worldZone(const QString& zones);
    static QString cityCode(const QString& identifier);
    // A fraction in the locale's percent form with one decimal.
    static QString percentText(double fraction);
    // Pointer travel as whole metres: "12 m".
    static QString travelText(double mm);
    // Hour and minute without a day-period marker.
    static QString hourMinute(const QDateTime& at);

    static bool isStrip(const QString& layout) { return layout == QLatin1String("Single Strip"); }
    // "Left" and "Right" exactly; anything else centres.
    static Qt::Alignment placement(const QString& hPos);
    // The cards present, in the order of the layout.
    static QList<Card> present(const LockFeed::Reading& r, const Switch& on, const QDateTime& now, bool strip,
                               const QString& zones);
    static int rectWidth(const QString& id);
    static bool isRect(const QString& id);

    // Builds the content again from the feed and the settings now.
    void render();
    bool strip() const { return m_strip; }
    // The cards in order (each a LockRect or LockCircle, or a strip item), and the strip's capsule.
    const QList<QWidget*>& cards() const { return m_cards; }
    QWidget* capsule() const { return m_capsule; }
    // What the view draws, in its own coordinates: the cards' outlines or the capsule.
    QRegion drawnRegion() const;
    int renders() const { return m_renders; }

signals:
    // The cards were laid out anew: what the view draws may have changed.
    void rendered();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void later();
    QWidget* circle(const Card& card, const LockFeed::Reading& r, const QDateTime& now);
    QWidget* rect(const Card& card, const LockFeed::Reading& r, const QDateTime& now);
    QWidget* item(const Card& card, const LockFeed::Reading& r, const QDateTime& now);

    LockFeed m_feed;
    QWidget* m_row = nullptr;
    QWidget* m_capsule = nullptr;
    QList<QWidget*> m_cards;
    bool m_strip = false;
    bool m_pending = false;
    int m_renders = 0;
};
