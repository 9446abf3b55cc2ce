/*
 * Joins a volume slider, its percent text and a boost row. A drag goes to the audio model, whose
 * change signal leads back to sync(), so the slider and the text follow changes made elsewhere as
 * well. The boost row gets its own model and is not touched by sync().
 */
#include "island/VolumeHoverCard.h"

#include "media/AudioControls.h"
#include "media/BoostRow.h"
#include "media/VolumeBoost.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/StatRow.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kText = 11;

TextLine* speaker(const QString& symbol, QWidget* parent) {
    auto* s = new TextLine({}, kText, QFont::Medium, Look::secondaryText(), parent);
    s->setSymbol(symbol);
    // Both speaker symbols get the same width of 13, so the slider has equal room on each side.
    s->setFixedWidth(kText + 2);
    return s;
}
} // namespace

VolumeHoverCard::VolumeHoverCard(QWidget* parent)
    : VolumeHoverCard(AudioControls::shared(), VolumeBoost::shared(), parent) {}

VolumeHoverCard::VolumeHoverCard(AudioControls& audio, VolumeBoost& boost, QWidget* parent)
    : QWidget(parent), m_audio(audio), m_slider(new IslandSlider(0, 1, this)),
      m_percent(new TextLine({}, kText, QFont::Medium, Qt::white, this)),
      m_boost(new BoostRow(boost, kText, QFont::Medium, IslandSlider::Size::Small, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_slider->setControlSize(IslandSlider::Size::Small);
    m_slider->setFixedWidth(kSliderWidth);
    m_percent->setFixedWidth(34);
    m_percent->setAlignment(Qt::AlignRight);
    // Digits of equal width keep the number steady while the volume changes.
    m_percent->setTabular(true);
    row->addWidget(speaker(QStringLiteral("speaker.fill"), this), 0, Qt::AlignVCenter);
    row->addWidget(m_slider, 0, Qt::AlignVCenter);
    row->addWidget(speaker(QStringLiteral("speaker.wave.3.fill"), this), 0, Qt::AlignVCenter);
    row->addWidget(m_percent, 0, Qt::AlignVCenter);
    column->addLayout(row);
    m_boost->setFixedWidth(kBoostWidth);
    column->addWidget(m_boost, 0, Qt::AlignLeft);
    connect(m_slider, &IslandSlider::moved, this, [this](double v) { m_audio.setVolume(v); });
    connect(&m_audio, &AudioControls::changed, this, &VolumeHoverCard::sync);
    // Shows the current volume at once, as the signal reports later changes only.
    sync();
}

void VolumeHoverCard::sync() {
    // The slider runs from 0 to 1 and takes the model's volume unscaled; percentText() makes the
    // percent figure from the same number.
    m_slider->setValue(m_audio.volume());
    m_percent->setText(StatRow::percentText(m_audio.volume()));
}
