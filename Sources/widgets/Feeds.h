#pragma once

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
