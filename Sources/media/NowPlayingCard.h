#pragma once

#include "ui/Card.h"

#include <QSizeF>

class ArtworkView;
class NowPlaying;
class PlainButton;
class TextLine;

// The home grid's now-playing card: with a player, the artwork sized to the room left, the title
// and artist, a compact scrubber and the small controls; without one, "Nothing playing" and a
// button that starts the music application. Its title row switches to the now-playing tab.
class NowPlayingCard : public Card {
    Q_OBJECT
public:
    NowPlayingCard(NowPlaying& np, std::function<void()> headerAction, QWidget* parent = nullptr);

    // The artwork's side for the player's room: the height less 104, at least 40, never wider than the room.
    static double artworkSide(QSizeF room);

    bool showsPlayer() const;
    const ArtworkView* artwork() const { return m_art; }
    const PlainButton* openButton() const { return m_open; }
    QString titleText() const;

private:
    void refresh();
    NowPlaying& m_np;
    QWidget* m_idle;
    QWidget* m_player;
    PlainButton* m_open;
    ArtworkView* m_art;
    TextLine* m_title;
    TextLine* m_artist;
};
