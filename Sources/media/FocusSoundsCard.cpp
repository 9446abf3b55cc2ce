/*
 * Binds a combo box and a Play / Stop button to the FocusSounds model without keeping any playback
 * state here. User input goes to the model; the model's kindChanged and playingChanged signals
 * then run refresh(), which sets both controls from what the model reports.
 */
#include "media/FocusSoundsCard.h"

#include "media/FocusSounds.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

FocusSoundsCard::FocusSoundsCard(FocusSounds& fs, QWidget* parent)
    : Card(QStringLiteral("Focus Sounds"), QStringLiteral("waveform"), {}, Content::Top, parent), m_fs(fs),
      m_picker(new QComboBox(this)), m_play(new IslandButton(QStringLiteral("Play"), this)) {
    m_picker->addItems(FocusSounds::kinds());
    m_picker->setAccessibleName(QStringLiteral("Sound"));
    m_picker->setFont(Look::sized(font(), 12, QFont::Normal));
    m_picker->setStyleSheet(QStringLiteral("QComboBox { color: white; background: rgba(255,255,255,31); border: none;"
                                           " border-radius: 6px; padding: 2px 8px; }"
                                           "QComboBox QAbstractItemView { color: white; background: #2a2a2a; }"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_play);
    row->addStretch(1);
    content()->addWidget(m_picker);
    content()->addLayout(row);
    // activated is emitted only when the user picks an entry, so an index set by refresh() never
    // comes back as a setKind().
    connect(m_picker, &QComboBox::activated, this, [this](int index) { m_fs.setKind(m_picker->itemText(index)); });
    connect(m_play, &QAbstractButton::clicked, this, [this] {
        if (m_fs.playing())
            m_fs.stop();
        else
            m_fs.start();
    });
    connect(&m_fs, &FocusSounds::kindChanged, this, &FocusSoundsCard::refresh);
    connect(&m_fs, &FocusSounds::playingChanged, this, &FocusSoundsCard::refresh);
    // No signal has arrived yet, so the first state is read directly.
    refresh();
}

void FocusSoundsCard::refresh() {
    // Keeps the picker's own signals silent until refresh() returns, as setting its index emits
    // some.
    const QSignalBlocker quiet(m_picker);
    m_picker->setCurrentIndex(m_picker->findText(m_fs.kind()));
    m_play->setText(m_fs.playing() ? QStringLiteral("Stop") : QStringLiteral("Play"));
    // The two labels differ in width, so the layout must ask for the size hint again.
    m_play->updateGeometry();
}
