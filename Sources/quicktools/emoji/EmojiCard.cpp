/*
 * Shows the first few recent emoji as buttons that copy their emoji on a click, and rebuilds the
 * row when the recents setting changes. rebuild() reads the text from the shared Defaults each
 * time and keeps no copy, so the setting alone decides what the row shows.
 */
#include "quicktools/emoji/EmojiCard.h"

#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "platform/x11/Pasteboard.h"
#include "quicktools/emoji/Emoji.h"
#include "ui/ClearLayout.h"
#include "ui/Look.h"
#include "ui/PlainButton.h"

#include <QHBoxLayout>

EmojiCard::EmojiCard(std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Emoji"), QStringLiteral("face.smiling"), std::move(open), Content::Top, parent),
      m_body(new QWidget(this)), m_row(new QHBoxLayout(m_body)) {
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setAlignment(Qt::AlignVCenter);
    content()->addWidget(m_body);
    watchSettings(this, {QString::fromLatin1(Emoji::kRecentsKey)}, [this] { rebuild(); });
    rebuild();
}

void EmojiCard::rebuild() {
    clearLayout(m_row);
    m_buttons.clear();
    const QString text = Defaults::shared().stringOr(QString::fromLatin1(Emoji::kRecentsKey), Emoji::defaultRecents());
    for (const QString& emoji : Emoji::recents(text).mid(0, kShown)) {
        auto* button = new PlainButton(emoji, 20, QFont::Normal, Look::white(), m_body);
        // The colour font first: other fonts have a few of these scalars as plain outlines.
        QFont font = button->font();
        // The families the button already had stay behind the colour font as fallbacks.
        font.setFamilies(QStringList{QStringLiteral("Noto Color Emoji")} + font.families());
        button->setFont(font);
        connect(button, &QAbstractButton::clicked, this, [emoji] { Pasteboard::copyText(emoji); });
        m_row->addWidget(button);
        m_buttons << button;
    }
    // Added last, so the buttons stay packed at the leading edge and don't spread over the row.
    m_row->addStretch(1);
}
