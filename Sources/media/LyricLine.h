#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

// One timed line of synced lyrics. Offsets and counts into the texts are in user-perceived
// characters (grapheme clusters); times are seconds from the start of the track.
struct LyricLine {
    double time = 0; // start in seconds; -1 for the intro placeholder
    QString text;
    std::optional<QString> translation;
    QList<double> wordTimes;           // start of each timed word
    QList<qint64> wordStarts;          // character offset of each timed word in text
    std::optional<QString> background; // the background-vocal part, without its parentheses

    bool operator==(const LyricLine&) const = default;

    // When the line counts as finished, given the start of the following line.
    double end(double next) const;
    // The sung fraction of the line at moment t, from 0 to 1.
    double progress(double t, double next) const;
    // That fraction split into (main text, background vocals): the main text fills first.
    std::pair<double, double> parts(double progress) const;

    // The line to show at moment t with its sung fraction: a line of the list, the intro
    // placeholder (time -1) before a late first line, an interlude placeholder in a long gap,
    // or nothing (before an early first line, after the last one).
    static std::optional<std::pair<LyricLine, double>> sung(const QList<LyricLine>& lines, double t);

    // The number of user-perceived characters.
    static qint64 characters(QStringView text);
    // A line of only a start and a text, with its background part where one is given.
    static LyricLine plain(double time, const QString& text, std::optional<QString> background = std::nullopt);
};
