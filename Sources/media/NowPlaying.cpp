#include "media/NowPlaying.h"

NowPlaying& NowPlaying::shared() {
    static NowPlaying* instance = new NowPlaying;
    return *instance;
}

void NowPlaying::setPlaying(bool playing) {
    if (m_playing == playing) return;
    m_playing = playing;
    emit playingChanged(playing);
}

std::optional<std::pair<LyricLine, double>> NowPlaying::sung(const QDateTime&) const { return std::nullopt; }

void NowPlaying::poll() {}
