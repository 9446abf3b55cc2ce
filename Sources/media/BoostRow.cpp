/*
 * Lets the user set the output boost and shows its state. The slider passes each move to the boost
 * model, and sync() reads level, on state and limiter state back from the model to set texts,
 * colors and the note. Changes made elsewhere thus take the same path as those made here.
 */
#include "media/BoostRow.h"

#include "media/VolumeBoost.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>

#include <cmath>

BoostRow::BoostRow(QWidget* parent)
    : BoostRow(VolumeBoost::shared(), 12, QFont::Normal, IslandSlider::Size::Regular, parent) {}

// The row keeps a reference to the boost model, which must outlive it.
BoostRow::BoostRow(VolumeBoost& boost, int pixelSize, QFont::Weight weight, IslandSlider::Size size, QWidget* parent)
    : QWidget(parent), m_boost(boost), m_bolt(new TextLine({}, pixelSize, weight, Look::secondaryText(), this)),
      m_slider(new IslandSlider(1, 3, this)), m_label(new TextLine({}, pixelSize, weight, Look::secondaryText(), this)),
      m_note(new TextLine(QStringLiteral("Peaks aren't limited"), pixelSize, weight, Look::secondaryText(), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    m_bolt->setSymbol(QStringLiteral("bolt.fill"));
    m_bolt->setFixedWidth(14);
    // The help text needs the pointer.
    m_bolt->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_bolt->setToolTip(QStringLiteral("Volume Boost: louder than 100%, for every app"));
    m_slider->setControlSize(size);
    // A fixed width keeps the slider's length the same whether the label reads "Off" or "300%".
    m_label->setFixedWidth(38);
    m_label->setTabular(true);
    row->addWidget(m_bolt, 0, Qt::AlignVCenter);
    row->addWidget(m_slider, 1, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // Lines the note up with the slider's left edge: 14 + 6 = 20. The bolt's width has to be fixed
    // before this reads it.
    m_note->setIndent(m_bolt->width() + kSpacing);
    m_note->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_note->setToolTip(QStringLiteral("This computer's sound server can't run the LADSPA look-ahead limiter (package "
                                      "swh-plugins), so loud passages may clip"));
    m_note->hide();
    column->addWidget(m_note);
    connect(m_slider, &IslandSlider::moved, this, [this](double v) { m_boost.set(v); });
    connect(&m_boost, &VolumeBoost::levelChanged, this, &BoostRow::sync);
    connect(&m_boost, &VolumeBoost::limiterChanged, this, &BoostRow::sync);
    // The signals only tell of later changes, so the first state is fetched by hand.
    sync();
}

void BoostRow::sync() {
    // A level of 1.256 reads "126%" while boosting; with the boost off the label says "Off"
    // whatever the level.
    const double level = m_boost.level();
    const QColor orange = Look::named(NamedColor::Orange);
    const bool boosting = m_boost.on();
    m_bolt->setColor(boosting ? orange : Look::secondaryText());
    m_slider->setTint(boosting ? orange : Look::accent());
    m_slider->setValue(level);
    // Rounded, where the volume percentages are cut.
    m_label->setText(boosting ? QString::number(std::llround(level * 100)) + '%' : QStringLiteral("Off"));
    m_label->setColor(boosting ? orange : Look::secondaryText());
    m_note->setVisible(m_boost.unlimited());
}
