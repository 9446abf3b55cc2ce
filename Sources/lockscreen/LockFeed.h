#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// What the lock-screen cards and pill read of the models other features own, handed in by the
// composition root. `read` takes everything at once; `subscribe` calls back (with `context` as
// the receiver) whenever one of those models publishes a change.
struct LockFeed {
    struct Music {
        std::optional<QString> app; // the player, none while nothing plays
        QString title;
        QString artist;
        bool playing = false;
        QImage artwork; // null without one
    };
    struct Timer {
        bool running = false;
        bool paused = false;
        double remaining = 0; // seconds
        double progress = 0;  // remaining over total
    };
    struct Event {
        QString title;
        QDateTime start;
        QDateTime end;
        bool allDay = false;
    };
    struct Reminder {
        QString title;
        std::optional<QDateTime> due;
    };
    struct Focus {
        QString name;
        QString symbol;
    };
    struct Weather {
        std::optional<int> temp;
        QString symbol; // for the current code, by day or by night
        QList<QDateTime> sunrise;
        QList<QDateTime> sunset;
    };
    struct Battery {
        bool available = false; // only a computer with a system battery has a level
        int percent = 0;
        bool plugged = false;
        QString symbol; // for the level and the power state
    };
    struct Accessory {
        QString name;
        int percent = 0;
        QString symbol;
    };
    struct Quote {
        double price = 0;
        double previous = 0;
    };
    struct Reading {
        Music music;
        Timer timer;
        std::optional<Event> next; // the first timed event that has not ended
        QList<Reminder> reminders; // open ones, by due date, those without one last
        std::optional<Focus> focus;
        Weather weather;
        Battery battery;
        QList<Accessory> accessories; // in the model's order
        QStringList stocks;           // the watch list in stored order
        QHash<QString, Quote> quotes;
        double mm = 0; // today's pointer travel in millimetres
    };

    std::function<Reading()> read;
    std::function<void()> playPause;
    std::function<void()> refreshIfStale; // the accessory batteries
    std::function<void()> reloadAgenda;
    // Today's activity rings in a square of the given side.
    std::function<QWidget*(double side, QWidget* parent)> rings;
    // The island's visualizer bars, playing.
    std::function<QWidget*(QWidget* parent)> bars;
    // The island's outline in a rectangle with the given top and bottom radii.
    std::function<QPainterPath(const QRectF& rect, double top, double bottom)> outline;
    std::function<void(QObject* context, std::function<void()> changed)> subscribe;

    // The feed every card view made without one reads; an empty feed until one is installed.
    static void install(LockFeed feed);
    static const LockFeed& installed();
};
