#include "media/NowPlaying.h"

#include <algorithm>

NowPlaying& NowPlaying::shared() {
    static NowPlaying* instance = new NowPlaying;
    return *instance;
}

void NowPlaying::setPlaying(bool playing) {
    if (m_playing == playing) return;
    m_playing = playing;
    emit playingChanged(playing);
}

void NowPlaying::setShowsActivity(bool shows) {
    if (m_showsActivity == shows) return;
    m_showsActivity = shows;
    emit showsActivityChanged(shows);
}

std::optional<std::pair<LyricLine, double>> NowPlaying::sung(const QDateTime&) const { return m_sung; }

void NowPlaying::setSung(const std::optional<std::pair<LyricLine, double>>& line) {
    if (m_sung == line) return;
    m_sung = line;
    emit lyricsChanged();
}

void NowPlaying::setLyrics(const QList<LyricLine>& lines) {
    if (m_lyrics == lines) return;
    m_lyrics = lines;
    emit lyricsChanged();
}

bool NowPlaying::hasBackgroundVocals() const {
    return std::any_of(m_lyrics.cbegin(), m_lyrics.cend(), [](const LyricLine& l) { return l.background.has_value(); });
}

void NowPlaying::poll() {}
