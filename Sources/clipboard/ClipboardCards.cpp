/*
 * Shows short previews of the clipboard history and the file shelf as two cards. Each card builds
 * its content once in the constructor and again whenever its model signals a change, always from
 * the model's present list and never by patching single rows. Clicks go back to the model.
 */
#include "clipboard/ClipboardCards.h"

#include "clipboard/Clipboard.h"
#include "clipboard/PhoneSender.h"
#include "clipboard/Shelf.h"
#include "ui/ClearLayout.h"
#include "ui/FileTile.h"
#include "ui/LineButton.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ClipboardCard::ClipboardCard(Clipboard& clipboard, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Clipboard"), QStringLiteral("list.clipboard.fill"), std::move(open), Content::Top, parent),
      m_clipboard(clipboard), m_body(new QWidget(this)), m_rows(new QVBoxLayout(m_body)) {
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    content()->addWidget(m_body);
    connect(&m_clipboard, &Clipboard::itemsChanged, this, &ClipboardCard::rebuild);
    rebuild();
}

void ClipboardCard::rebuild() {
    // A click on a row can lead back here while its button is still sending `clicked`: `copy`
    // moves the clip up, and `itemsChanged` calls this method. The old button therefore has to
    // outlive its own signal. The members below name widgets of the previous build and are emptied
    // with it.
    clearLayout(m_rows);
    m_shown.clear();
    m_empty = nullptr;
    const QList<Clip> items = m_clipboard.items();
    // Taken in history order, not pinned first; `mid` copes with a list shorter than `kRows`.
    for (const Clip& clip : items.mid(0, kRows)) {
        auto* button = new LineButton(clip.text.value_or(QStringLiteral("Image")), 11, Look::white(), m_body);
        // The history may have changed since: the clip goes back as it was when shown.
        connect(button, &QAbstractButton::clicked, this, [this, clip] { m_clipboard.copy(clip); });
        m_rows->addWidget(button);
        m_shown.append({clip.id, button});
    }
    if (items.isEmpty()) {
        m_empty = new TextLine(QStringLiteral("Copy something"), 11, QFont::Normal, Look::secondaryText(), m_body);
        m_rows->addWidget(m_empty);
    }
}

ShelfCard::ShelfCard(Shelf& shelf, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Shelf"), QStringLiteral("tray.full.fill"), std::move(open), Content::Top, parent),
      m_shelf(shelf), m_body(new QWidget(this)), m_column(new QVBoxLayout(m_body)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Card::kSpacing);
    content()->addWidget(m_body);
    connect(&m_shelf, &Shelf::filesChanged, this, &ShelfCard::rebuild);
    rebuild();
}

void ShelfCard::rebuild() {
    clearLayout(m_column);
    m_tiles.clear();
    m_empty = nullptr;
    const QList<QUrl> files = m_shelf.files();
    if (files.isEmpty()) {
        m_empty =
            new TextLine(QStringLiteral("Drop files on the notch"), 11, QFont::Normal, Look::secondaryText(), m_body);
        m_column->addWidget(m_empty);
    }
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignVCenter);
    for (const QUrl& url : files.mid(0, kTiles)) {
        auto* tile = new FileTile(url, kTileSize, m_body);
        tile->setOnRemove([this, url] { m_shelf.remove(url); });
        // The text from `unavailableText` is read while the tile is built, so a tile shows the
        // sender's state as of the last rebuild.
        PhoneSender& sender = PhoneSender::shared();
        tile->setOnSend([&sender, url, tile] { sender.send({url}, tile); }, sender.unavailableText());
        row->addWidget(tile);
        m_tiles << tile;
    }
    // The stretch takes the spare width, so a few tiles stay together at the start of the row.
    row->addStretch(1);
    m_column->addLayout(row);
}
