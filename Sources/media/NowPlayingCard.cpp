/*
 * Builds two views in one card, an idle one and a player one, and shows one of them depending on
 * whether the player state has an app. Track changes reach the card through signals that all end
 * in refresh(), which reads everything again. The artwork's size takes a separate path: a resize
 * of the player stack runs artworkSide() on the new size.
 */
#include "media/NowPlayingCard.h"

#include "media/Controls.h"
#include "media/NowPlaying.h"
#include "media/Scrubber.h"
#include "ui/ArtworkView.h"
#include "ui/Look.h"
#include "ui/PlainButton.h"
#include "ui/TextLine.h"

#include <QVBoxLayout>
#include <algorithm>

namespace {

// The player's stack, which sizes the artwork from the room it is given.
class PlayerStack : public QWidget {
public:
    // Keeps the address of the card's pointer, because the artwork is a child of this stack and is
    // created after it. The pointer must be null until then, as resizeEvent() tests it.
    PlayerStack(ArtworkView*& art, QWidget* parent) : QWidget(parent) { m_art = &art; }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (*m_art) (*m_art)->setSize(NowPlayingCard::artworkSide(QSizeF(size())));
    }

private:
    ArtworkView** m_art;
};

} // namespace

// A room of 300 by 200 gives 96. In one of 30 by 100 the height yields -4, the floor lifts it to
// 40, and the width cuts it to 30: the width wins over the floor.
double NowPlayingCard::artworkSide(QSizeF room) { return std::min(std::max(room.height() - 104, 40.0), room.width()); }

NowPlayingCard::NowPlayingCard(NowPlaying& np, std::function<void()> headerAction, QWidget* parent)
    : Card(QStringLiteral("Now Playing"), QStringLiteral("music.note"), std::move(headerAction), Content::Fill, parent),
      m_np(np), m_idle(new QWidget(this)), m_art(nullptr) {
    auto* idle = new QVBoxLayout(m_idle);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(Card::kSpacing);
    idle->addWidget(new TextLine(tr("Nothing playing"), 12, QFont::Medium, Look::secondaryText(), m_idle));
    m_open = new PlainButton(tr("Open Music"), 12, QFont::DemiBold, Look::named(NamedColor::Blue), m_idle);
    connect(m_open, &QAbstractButton::clicked, this, [] { NowPlaying::openMusic(); });
    idle->addWidget(m_open);
    idle->addStretch(1);

    m_player = new PlayerStack(m_art, this);
    auto* player = new QVBoxLayout(m_player);
    player->setContentsMargins(0, 0, 0, 0);
    player->setSpacing(Card::kSpacing);
    m_art = new ArtworkView(np.artwork(), 40, 10, m_player);
    player->addWidget(m_art, 0, Qt::AlignLeft);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    m_title = new TextLine({}, 13, QFont::DemiBold, Look::primaryText(), m_player);
    m_artist = new TextLine({}, 11, QFont::Normal, Look::secondaryText(), m_player);
    lines->addWidget(m_title);
    lines->addWidget(m_artist);
    player->addLayout(lines);
    player->addWidget(new Scrubber(np, true, false, Look::white(0.85), m_player));
    player->addWidget(new Controls(np, false, m_player));
    player->addStretch(1);

    // Both views get the same stretch; the layout skips the hidden one, so the other takes all the
    // room.
    content()->addWidget(m_idle, 1);
    content()->addWidget(m_player, 1);
    for (auto signal :
         {&NowPlaying::appChanged, &NowPlaying::titleChanged, &NowPlaying::artistChanged, &NowPlaying::artworkChanged})
        connect(&m_np, signal, this, &NowPlayingCard::refresh);
    refresh();
}

// Asks isHidden(), not isVisible(), so the answer holds even before the card itself is on screen.
bool NowPlayingCard::showsPlayer() const { return !m_player->isHidden(); }
QString NowPlayingCard::titleText() const { return m_title->text(); }

void NowPlayingCard::refresh() {
    const bool playing = m_np.app().has_value();
    m_idle->setHidden(playing);
    m_player->setHidden(!playing);
    m_title->setText(m_np.title());
    m_artist->setText(m_np.artist());
    m_art->setImage(m_np.artwork());
}
