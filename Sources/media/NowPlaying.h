#pragma once

#include <QObject>

// What is playing, read from the media helper or by scripting a player. Publishes nothing until
// a media source is connected.
class NowPlaying : public QObject {
    Q_OBJECT
public:
    static NowPlaying& shared();

    bool playing() const { return m_playing; }
    void setPlaying(bool playing);

signals:
    void playingChanged(bool playing);

private:
    bool m_playing = false;
};
