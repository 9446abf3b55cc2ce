/*
 * Pairs a picker of sound names with a play button, both working on the same key. The picker holds
 * the choice: preview plays its value, and refresh reads it to switch the button whenever the
 * setting changes.
 */
#include "settings/SoundControl.h"

#include "platform/audio/Sounds.h"
#include "platform/files/SettingsWatch.h"
#include "settings/PickerControl.h"
#include "ui/SymbolButton.h"

#include <QHBoxLayout>

const QStringList& SoundControl::builtInNames() {
    // Built at the first call and kept, so the returned reference stays valid.
    static const QStringList names{"None",  "Basso", "Blow", "Bottle", "Frog",   "Funk",      "Glass", "Hero",
                                   "Morse", "Ping",  "Pop",  "Purr",   "Sosumi", "Submarine", "Tink"};
    return names;
}

QStringList SoundControl::options(const QString& fallback) {
    // The comparison is exact. A default of "Chime" gives sixteen names with "Chime" first;
    // "Glass" gives the plain fifteen.
    if (builtInNames().contains(fallback)) return builtInNames();
    return QStringList{fallback} + builtInNames();
}

SoundControl::SoundControl(const QString& key, const QString& fallback, QWidget* parent, Defaults& store)
    : QWidget(parent), m_key(key), m_fallback(fallback), m_store(store) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_menu = new PickerControl(key, options(fallback), fallback, this, store);
    m_play = new SymbolButton(QStringLiteral("play.fill"), 12, QSize(20, 20), this);
    m_play->setToolTip(QStringLiteral("Play"));
    layout->addWidget(m_menu);
    layout->addWidget(m_play);
    connect(m_play, &QAbstractButton::clicked, this, &SoundControl::preview);
    watchSettings(
        this, {m_key}, [this] { refresh(); }, m_store);
    refresh();
}

void SoundControl::preview() { Sounds::play(m_menu->value()); }

// The text must match the list's "None" entry letter for letter.
void SoundControl::refresh() { m_play->setEnabled(m_menu->value() != QLatin1String("None")); }
