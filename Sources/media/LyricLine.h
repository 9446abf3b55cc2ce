#pragma once

#include <QList>
#include <QString>
#include <optional>

// One timed line of synced lyrics.
struct LyricLine {
    double time = 0; // start in seconds; -1 for the intro placeholder
    QString text;
    std::optional<QString> translation;
    QList<double> wordTimes;  // start of each timed word
    QList<qint64> wordStarts; // character offset of each timed word in text
    std::optional<QString> background; // the background-vocal part, without its parentheses

    bool operator==(const LyricLine&) const = default;
};
