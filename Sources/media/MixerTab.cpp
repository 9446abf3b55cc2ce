/*
 * Builds the three mixer cards and keeps them in step with the audio models. Data runs in a loop:
 * a click or slider move calls a setter on a model, and the model's signals run syncAudio,
 * buildApps or syncLevels, which write the model's state back into the widgets. The handlers never
 * touch the widgets themselves, so what is drawn follows the model even when a request has no
 * effect. Device and application rows are rebuilt when the list they show differs from the new
 * one, and otherwise updated in place. Each scrolled column ends in a stretch, and rows are
 * inserted before it.
 */
#include "media/MixerTab.h"

#include "media/AudioControls.h"
#include "media/BoostRow.h"
#include "media/VolumeBoost.h"
#include "ui/Card.h"
#include "ui/IslandButton.h"
#include "ui/IslandScroll.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/StatRow.h"
#include "ui/StyledButton.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Text size shared by the rows and labels here; the mute symbol and the device marks are drawn one
// larger, at 13.
constexpr int kText = 12;
// The narrowest an application's slider gets; the Apps card takes the width from the others.
constexpr int kAppSlider = 48;

// A device as a plain button: a filled checkmark in the accent colour when it is the default, an
// empty circle otherwise, then its name. The whole row takes the click; being checked is only
// shown, a click leaves it to the model.
class DeviceRow : public StyledButton {
public:
    // Checkable is needed even though clicks do not toggle the row: setChecked() has no effect on
    // a button that is not checkable.
    DeviceRow(const QString& name, QWidget* parent) : StyledButton(parent) {
        setText(name);
        setCheckable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(20);
    }
    // The hint asks for 62 pixels (16 + 6 + 40) whatever the name's length, so a long device name
    // is elided and does not widen its card. The minimum of 22 leaves room for the mark and its
    // gap alone.
    QSize sizeHint() const override { return {kSymbol + kGap + 40, 20}; }
    QSize minimumSizeHint() const override { return {kSymbol + kGap, 20}; }

protected:
    // QAbstractButton calls this on a click to flip the checked state. Left empty, the mark moves
    // when syncDevices() calls setChecked(), so a click on the current default cannot uncheck it.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isDown() ? 0.6 : 1);
        const bool on = isChecked();
        Symbols::draw(p, on ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                      QRectF(0, 0, kSymbol, height()), kText + 1, on ? Look::accent() : Look::secondaryText());
        const QFont f = Look::sized(font(), kText);
        p.setFont(f);
        p.setPen(Qt::white);
        // Clamped at zero for a row narrower than the mark and gap; a row 100 wide leaves 78 for
        // the name.
        const QRectF name(kSymbol + kGap, 0, std::max(0, width() - kSymbol - kGap), height());
        p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(f).elidedText(text(), Qt::ElideRight, name.width()));
    }

private:
    static constexpr int kSymbol = 16;
    static constexpr int kGap = 6;
};

// A column in a scroll view, rows from the top.
QVBoxLayout* scrolledColumn(QWidget* card, QVBoxLayout* into, int spacing, QScrollArea** scroll = nullptr) {
    // Returns the layout that takes the rows, not the scroll area; callers reach the inner widget
    // through its parentWidget(). The stretch added here must stay the last item, since rows go in
    // at count() - 1.
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addStretch(1);
    QScrollArea* area = islandScrollArea(inner, card);
    into->addWidget(area, 1);
    if (scroll) *scroll = area;
    return column;
}

// An application's icon: a theme name or a file.
QIcon appIcon(const QString& name) {
    // An empty name, or an absolute path that is not a file, gives a null icon, and rebuildApps()
    // then leaves the icon label out of the row.
    if (name.isEmpty()) return {};
    if (QDir::isAbsolutePath(name)) return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    return QIcon::fromTheme(name);
}

// Takes the widgets out of the layout at once, so count() is right for the rows inserted next, and
// hides them because they live on until the event loop deletes them. The list is a copy: the
// caller must also empty its own, or it would keep pointers to deleted widgets.
void clear(QVBoxLayout* column, QList<QWidget*> widgets) {
    // Deleted later: the click that changed the list may still be running in one of them.
    for (QWidget* w : widgets) {
        column->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
}

} // namespace

MixerTab::MixerTab(QWidget* parent)
    : MixerTab(
          AudioControls::shared(), AppVolumes::shared(), VolumeBoost::shared(),
          [](AppVolumes& apps) { apps.refresh(); }, parent) {}

// The models are held by reference and must outlive the tab.
MixerTab::MixerTab(AudioControls& audio, AppVolumes& apps, VolumeBoost& boost, std::function<void(AppVolumes&)> refresh,
                   QWidget* parent)
    : QWidget(parent), m_audio(audio), m_apps(apps), m_refresh(std::move(refresh)) {
    auto* cards = new QHBoxLayout(this);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);

    auto* output =
        new Card(QStringLiteral("Output"), QStringLiteral("speaker.wave.2.fill"), {}, Card::Content::Fill, this);
    auto* volumeRow = new QHBoxLayout;
    volumeRow->setSpacing(8);
    m_mute = new SymbolButton(QStringLiteral("speaker.wave.2.fill"), kText + 1, output);
    m_mute->setColor(Qt::white);
    m_volume = new IslandSlider(0, 1, output);
    m_volumeLabel = new TextLine({}, kText, QFont::Normal, Qt::white, output);
    // A fixed width keeps the slider from changing length as the percentage gains or loses a
    // digit.
    m_volumeLabel->setFixedWidth(38);
    m_volumeLabel->setAlignment(Qt::AlignHCenter);
    m_volumeLabel->setTabular(true);
    volumeRow->addWidget(m_mute, 0, Qt::AlignVCenter);
    volumeRow->addWidget(m_volume, 1, Qt::AlignVCenter);
    volumeRow->addWidget(m_volumeLabel, 0, Qt::AlignVCenter);
    output->content()->addLayout(volumeRow);
    m_boost = new BoostRow(boost, kText, QFont::Normal, IslandSlider::Size::Regular, output);
    output->content()->addWidget(m_boost);
    m_outputColumn = scrolledColumn(output, output->content(), 4);
    connect(m_mute, &QAbstractButton::clicked, this, [this] { m_audio.setMuted(!m_audio.muted()); });
    connect(m_volume, &IslandSlider::moved, this, [this](double v) { m_audio.setVolume(v); });

    auto* input = new Card(QStringLiteral("Input"), QStringLiteral("mic.fill"), {}, Card::Content::Fill, this);
    m_mic = new IslandButton({}, input);
    m_mic->setFixedHeight(22);
    input->content()->addWidget(m_mic, 0, Qt::AlignLeft);
    m_inputColumn = scrolledColumn(input, input->content(), 4);
    connect(m_mic, &QAbstractButton::clicked, this, [this] { m_audio.toggleMic(); });

    auto* appsCard = new Card(QStringLiteral("Apps"), QStringLiteral("app.badge"), {}, Card::Content::Fill, this);
    m_nothing =
        new TextLine(QStringLiteral("No apps are playing sound"), 11, QFont::Normal, Look::secondaryText(), appsCard);
    appsCard->content()->addWidget(m_nothing);
    m_appColumn = scrolledColumn(appsCard, appsCard->content(), 8, &m_appScroll);
    appsCard->content()->addStretch(0); // keeps the text at the top while the list is hidden

    for (Card* card : {output, input, appsCard}) cards->addWidget(card, 1);

    connect(&m_audio, &AudioControls::changed, this, &MixerTab::syncAudio);
    connect(&m_apps, &AppVolumes::playingChanged, this, &MixerTab::buildApps);
    connect(&m_apps, &AppVolumes::levelsChanged, this, &MixerTab::syncLevels);
    // The signals report later changes only, so the first state is read here, once all the widgets
    // these calls use exist.
    syncAudio();
    buildApps();
}

void MixerTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // An empty function is allowed and means no refresh; calling it unchecked would throw.
    if (m_refresh) m_refresh(m_apps);
}

void MixerTab::syncAudio() {
    const bool muted = m_audio.muted();
    const double volume = m_audio.volume();
    m_mute->setSymbol(muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"));
    // The slider keeps the volume while muted: unmuting brings it back.
    m_volume->setValue(volume);
    m_volumeLabel->setText(StatRow::percentText(volume));
    m_mic->setText(m_audio.micMuted() ? QStringLiteral("Unmute Microphone") : QStringLiteral("Mute Microphone"));
    // The two texts differ in width, so the layout is told to ask for the button's size again.
    m_mic->updateGeometry();
    syncDevices(m_outputColumn, m_outputRows, true, m_audio.outputID());
    syncDevices(m_inputColumn, m_inputRows, false, m_audio.inputID());
}

// Shows the devices of one direction in `column` and marks the one whose id is `selected`. A
// device with both flags set is listed in both cards.
void MixerTab::syncDevices(QVBoxLayout* column, QList<QAbstractButton*>& rows, bool output, quint32 selected) {
    QList<AudioControls::Device> listed;
    for (const AudioControls::Device& d : m_audio.devices())
        if (output ? d.output : d.input) listed << d;
    // Ids and names are compared in order, so a rename or a reordering also rebuilds. The size
    // test comes first and stops the loop from indexing past the end of `rows`.
    bool same = listed.size() == rows.size();
    for (qsizetype i = 0; same && i < listed.size(); ++i)
        same = rows[i]->property("device").toUInt() == listed[i].id && rows[i]->text() == listed[i].name;
    if (!same) {
        clear(column, {rows.begin(), rows.end()});
        rows.clear();
        for (const AudioControls::Device& d : listed) {
            auto* row = new DeviceRow(d.name, column->parentWidget());
            row->setProperty("device", d.id);
            const quint32 id = d.id;
            connect(row, &QAbstractButton::clicked, this, [this, id] { m_audio.setDefault(id); });
            // Goes in before the stretch: with the stretch alone count() is 1 and the row lands at
            // 0, the next at 1, which keeps the model's order.
            column->insertWidget(column->count() - 1, row);
            rows << row;
        }
    }
    // Runs for kept and new rows alike. setChecked() does not emit clicked, so marking the default
    // does not call setDefault() again. If no id matches, no row is checked.
    for (QAbstractButton* row : rows) row->setChecked(row->property("device").toUInt() == selected);
}

void MixerTab::buildApps() {
    const QList<AppVolumes::Entry>& playing = m_apps.playing();
    // The same applications keep their rows, so a drag in progress goes on; only their streams
    // and processes are new.
    bool same = playing.size() == m_appRows.size();
    // Compares what a row draws: name and icon are set when the row is made, so a change in either
    // needs a new row. Order counts too.
    for (qsizetype i = 0; same && i < playing.size(); ++i) {
        const AppVolumes::Entry& shown = m_appRows[i].entry;
        same = shown.id == playing[i].id && shown.name == playing[i].name && shown.iconName == playing[i].iconName;
    }
    if (same)
        for (qsizetype i = 0; i < playing.size(); ++i) m_appRows[i].entry = playing[i];
    else
        rebuildApps(playing);
    const bool none = m_appRows.isEmpty();
    m_nothing->setVisible(none);
    m_appScroll->setVisible(!none);
    // The rows never scroll sideways: the card widens to hold them, with room for the indicator.
    m_appScroll->setMinimumWidth(m_appColumn->parentWidget()->minimumSizeHint().width() +
                                 m_appScroll->verticalScrollBar()->sizeHint().width());
    // New rows have no percentage text yet, so the levels are filled in after every build.
    syncLevels();
}

void MixerTab::rebuildApps(const QList<AppVolumes::Entry>& playing) {
    QList<QWidget*> old;
    // The slider's parent is the line widget holding the whole row, so deleting it deletes the
    // icon, name and percentage with it.
    for (const AppRow& r : std::as_const(m_appRows)) old << r.slider->parentWidget();
    clear(m_appColumn, old);
    m_appRows.clear();
    QWidget* inner = m_appColumn->parentWidget();
    for (const AppVolumes::Entry& entry : playing) {
        auto* line = new QWidget(inner);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        AppRow row;
        row.entry = entry;
        if (const QIcon icon = appIcon(entry.iconName); !icon.isNull()) {
            row.icon = new QLabel(line);
            row.icon->setFixedSize(18, 18);
            // Rendered for the screen's pixel ratio: at a ratio of 2 the 18-pixel icon has 36 by
            // 36 real pixels.
            row.icon->setPixmap(icon.pixmap(QSize(18, 18), devicePixelRatioF()));
            row.icon->setScaledContents(true);
            h->addWidget(row.icon, 0, Qt::AlignVCenter);
        }
        row.name = new TextLine(entry.name, kText, QFont::Normal, Qt::white, line);
        row.name->setFixedWidth(70);
        row.slider = new IslandSlider(0, 1, line);
        // With this the narrowest row with an icon is 188 wide: 18 + 70 + 48 + 34 and three gaps
        // of 6. buildApps() takes the list's minimum width from it.
        row.slider->setMinimumWidth(kAppSlider);
        row.percent = new TextLine({}, kText, QFont::Normal, Qt::white, line);
        row.percent->setFixedWidth(34);
        row.percent->setAlignment(Qt::AlignRight);
        row.percent->setTabular(true);
        h->addWidget(row.name, 0, Qt::AlignVCenter);
        h->addWidget(row.slider, 1, Qt::AlignVCenter);
        h->addWidget(row.percent, 0, Qt::AlignVCenter);
        // The entry is looked up by slider at each move and not captured, because buildApps()
        // replaces the entries of kept rows and a captured one would name old streams. A slider
        // whose row was cleared but not yet deleted matches nothing and changes nothing.
        connect(row.slider, &IslandSlider::moved, this, [this, slider = row.slider](double v) {
            for (const AppRow& r : std::as_const(m_appRows))
                if (r.slider == slider) return m_apps.set(v, r.entry);
        });
        m_appColumn->insertWidget(m_appColumn->count() - 1, line);
        m_appRows << row;
    }
}

// Touches the level widgets alone, so a volume change does not rebuild rows. The level is looked
// up by the entry's id, not by position.
void MixerTab::syncLevels() {
    for (const AppRow& row : std::as_const(m_appRows)) {
        const double level = m_apps.level(row.entry.id);
        row.slider->setValue(level);
        row.percent->setText(StatRow::percentText(level));
    }
}
