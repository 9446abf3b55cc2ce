#pragma once

#include "media/LyricLine.h"

#include <QDateTime>
#include <QObject>
#include <optional>
#include <utility>

// What is playing, read from the media helper or by scripting a player. Publishes nothing until
// a media source is connected.
class NowPlaying : public QObject {
    Q_OBJECT
public:
    static NowPlaying& shared();

    bool playing() const { return m_playing; }
    void setPlaying(bool playing);

    // Whether the closed pill shows music. Needs a known source application, which no source
    // provides yet.
    bool showsActivity() const { return false; }
    // The lyric line being sung at that moment and how much of it is sung (0 to 1).
    std::optional<std::pair<LyricLine, double>> sung(const QDateTime& at) const;
    // Some loaded line has a background-vocal part; nothing is loaded yet.
    bool hasBackgroundVocals() const { return false; }

    // Chooses the source and refreshes the model; clears it when nothing plays.
    void poll();

signals:
    void playingChanged(bool playing);

private:
    bool m_playing = false;
};
