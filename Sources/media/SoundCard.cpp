/*
 * Shows the mute state, level and name of an AudioControls and passes clicks and slider moves on
 * to it. The input handlers change just the model; its changed signal then runs refresh(), which
 * copies the state back into the widgets, so a change made elsewhere arrives by the same path.
 */
#include "media/SoundCard.h"

#include "media/AudioControls.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SoundCard::SoundCard(AudioControls& audio, std::function<void()> headerAction, QWidget* parent)
    : Card(QStringLiteral("Sound"), QStringLiteral("speaker.wave.2.fill"), std::move(headerAction), Content::Fill,
           parent),
      m_audio(audio), m_mute(new SymbolButton(QStringLiteral("speaker.wave.2.fill"), 14, QSize(22, 22), this)),
      m_slider(new IslandSlider(0, 1, this)), m_name(new TextLine({}, 11, QFont::Normal, Look::secondaryText(), this)) {
    m_mute->setColor(Qt::white);
    m_slider->setTint(Qt::white);
    // Spare height goes above the row, which keeps the controls and the name at the bottom.
    content()->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_mute, 0, Qt::AlignVCenter);
    row->addWidget(m_slider, 1, Qt::AlignVCenter);
    content()->addLayout(row);
    content()->addWidget(m_name);
    connect(m_mute, &QAbstractButton::clicked, this, [this] { m_audio.setMuted(!m_audio.muted()); });
    // The model unmutes a muted output itself when the level rises above 0.
    connect(m_slider, &IslandSlider::moved, this, [this](double v) { m_audio.setVolume(v); });
    connect(&m_audio, &AudioControls::changed, this, &SoundCard::refresh);
    // Fills the widgets at once, without waiting for a first change.
    refresh();
}

QString SoundCard::nameText() const { return m_name->text(); }

void SoundCard::refresh() {
    m_mute->setSymbol(m_audio.muted() ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"));
    // The symbol shows the present state, the accessible name what a click will do: a muted output
    // has the slashed speaker and reads "Unmute".
    m_mute->setAccessibleName(m_audio.muted() ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
    m_slider->setValue(m_audio.volume());
    m_name->setText(m_audio.name());
}
