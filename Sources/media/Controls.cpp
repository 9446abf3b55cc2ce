/*
 * Builds the transport row once, then keeps its symbols and tints in step with NowPlaying. A click
 * only calls the model; the buttons change when the model's signals lead to refresh, so the row
 * shows the model's state and not the click itself. The small row leaves the four extra buttons
 * null, so code that uses them must first check for the big row.
 */
#include "media/Controls.h"

#include "media/NowPlaying.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"

#include <QHBoxLayout>

Controls::Controls(NowPlaying& np, bool big, QWidget* parent) : QWidget(parent), m_np(np), m_big(big) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The big row takes its gaps from the stretches alone, while the small row keeps at least 14
    // between neighbours.
    row->setSpacing(big ? 0 : 14);
    if (big) m_shuffle = button("shuffle", tr("Shuffle"));
    m_previous = button("backward.fill", {});
    const int play = big ? 50 : 30;
    m_play = new SymbolButton("play.fill", big ? 20 : 13, QSize(play, play), this);
    m_play->setCircle(Look::white(0.12));
    m_next = button("forward.fill", {});
    if (big) {
        m_repeat = button("repeat", tr("Repeat"));
        m_favourite = button("heart", tr("Favorite"));
        m_bookmark = button("text.badge.plus", tr("Save to Bookmarks"));
    }
    // The list copies the member pointers, so it must be taken after the buttons are made. A
    // stretch goes before each button but the first, which spreads them evenly with none at the
    // ends.
    const auto all = buttons();
    for (int i = 0; i < all.size(); ++i) {
        if (i > 0) row->addStretch(1);
        row->addWidget(all[i], 0, Qt::AlignVCenter);
    }

    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_np.send("previous track"); });
    connect(m_play, &QAbstractButton::clicked, this, [this] { m_np.playPause(); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_np.send("next track"); });
    if (big) {
        connect(m_shuffle, &QAbstractButton::clicked, this, [this] { m_np.toggleShuffle(); });
        connect(m_repeat, &QAbstractButton::clicked, this, [this] { m_np.cycleRepeat(); });
        connect(m_favourite, &QAbstractButton::clicked, this, [this] { m_np.toggleLike(); });
        connect(m_bookmark, &QAbstractButton::clicked, this, [this] { m_np.bookmark(); });
    }
    // One loop can connect these four because they share a signature.
    for (auto signal :
         {&NowPlaying::appChanged, &NowPlaying::shuffleChanged, &NowPlaying::repeatChanged, &NowPlaying::likedChanged})
        connect(&np, signal, this, &Controls::refresh);
    connect(&np, &NowPlaying::playingChanged, this, &Controls::refresh);
    // Sets the first symbols and tints, since no signal has come yet.
    refresh();
}

SymbolButton* Controls::button(const QString& symbol, const QString& help) {
    // The button area is 32 square in both rows; only the symbol size differs.
    auto* b = new SymbolButton(symbol, m_big ? 17 : 12, QSize(32, 32), this);
    b->setToolTip(help);
    return b;
}

QList<SymbolButton*> Controls::buttons() const {
    if (!m_big) return {m_previous, m_play, m_next};
    return {m_shuffle, m_previous, m_play, m_next, m_repeat, m_favourite, m_bookmark};
}

void Controls::refresh() {
    m_play->setSymbol(m_np.playing() ? "pause.fill" : "play.fill");
    // Beyond this point the small row's pointers are null.
    if (!m_big) return;
    const QColor secondary = Look::secondaryText();
    m_shuffle->setColor(m_np.shuffle() ? Look::accent() : secondary);
    m_repeat->setSymbol(m_np.repeatOne() ? "repeat.1" : "repeat");
    m_repeat->setColor(m_np.repeatOn() ? Look::accent() : secondary);
    m_favourite->setSymbol(m_np.liked() ? "heart.fill" : "heart");
    m_favourite->setColor(m_np.liked() ? Look::named(NamedColor::Pink) : secondary);
    // The favourite button can be pressed only while the model's application is exactly "Music";
    // appChanged brings this up to date.
    m_favourite->setEnabled(m_np.app() == QStringLiteral("Music"));
    m_bookmark->setColor(secondary);
}
