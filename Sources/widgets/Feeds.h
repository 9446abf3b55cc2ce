#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What the widgets over other features' models read, handed in by the composition root. Each feed
// reads the model now, and `subscribe` calls back (with `context` as the receiver) whenever the
// model publishes a change.
using Subscribe = std::function<void(QObject* context, std::function<void()> changed)>;

struct BatteriesFeed {
    struct Accessory {
        QString symbol;
        std::optional<int> percent;
    };
    struct Reading {
        std::optional<int> percent;
        bool plugged = false;
        QList<Accessory> accessories; // in the model's order
    };
    std::function<Reading()> read;
    std::function<void()> refreshIfStale;
    Subscribe subscribe;
};

struct SystemFeed {
    struct Reading {
        double cpu = 0;
        double memory = 0;
        double disk = 0;
        QString cpuTemp; // formatted, "—" without a reading
        QString gpuTemp;
        QList<double> fans;
    };
    std::function<Reading()> read;
    std::function<void()> poll;
    Subscribe subscribe;
};

struct TimerFeed {
    enum class Mode { Timer, Focus, Rest };
    struct Reading {
        bool running = false;
        bool paused = false;
        double progress = 0;
        double remaining = 0;
        Mode mode = Mode::Timer;
    };
    std::function<Reading()> read;
    std::function<void()> toggle;
    std::function<void()> stop;
    Subscribe subscribe;
};

struct WeatherFeed {
    struct Hour {
        QDateTime time;
        QString symbol; // always the day picture
        int temp = 0;
    };
    struct Reading {
        std::optional<int> temp; // none until a forecast has arrived
        int hi = 0;
        int lo = 0;
        QString city;      // empty when no place name is known
        QString status;    // the model's own words, shown while there is no temperature
        QString condition; // words for the current code
        QString symbol;    // picture for the current code, by day or by night
        QList<QColor> sky; // top colour, then bottom
        QList<Hour> hours;
        std::optional<QDateTime> updated; // when the last forecast request started
    };
    std::function<Reading()> read;
    std::function<QColor(const QString& symbol)> tint; // a picture's own colour
    std::function<void()> refresh;
    Subscribe subscribe;
};

struct SunFeed {
    struct Reading {
        QList<QDateTime> sunrise; // one a forecast day, in day order
        QList<QDateTime> sunset;
        std::optional<QDateTime> updated;
    };
    std::function<Reading()> read;
    std::function<void()> refresh;
    Subscribe subscribe;
};
