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
    // provides yet, so it stays off until a source sets it.
    bool showsActivity() const { return m_showsActivity; }
    void setShowsActivity(bool shows);
    // The lyric line being sung at that moment and how much of it is sung (0 to 1).
    std::optional<std::pair<LyricLine, double>> sung(const QDateTime& at) const;
    // Until timed lyrics are followed, the line last reported as sung stands for every moment.
    void setSung(const std::optional<std::pair<LyricLine, double>>& line);
    // The loaded lyrics of the current track.
    const QList<LyricLine>& lyrics() const { return m_lyrics; }
    void setLyrics(const QList<LyricLine>& lines);
    // Some loaded line has a background-vocal part.
    bool hasBackgroundVocals() const;

    // Chooses the source and refreshes the model; clears it when nothing plays.
    void poll();

signals:
    void playingChanged(bool playing);
    void showsActivityChanged(bool shows);
    void lyricsChanged();

private:
    bool m_playing = false;
    bool m_showsActivity = false;
    std::optional<std::pair<LyricLine, double>> m_sung;
    QList<LyricLine> m_lyrics;
};
