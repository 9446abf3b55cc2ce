/*
 * Builds a card of brightness sliders, one for the built-in screen and, while the DDC setting is
 * on, one per external monitor. A slider move goes straight to the built-in setter or to Displays.
 * Readings come back through refresh(), and rebuild() then draws the external rows from
 * m_externals and m_levels, so both must be up to date before it runs.
 */
#include "home/BrightnessCard.h"

#include "core/Haptic.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "platform/system/Backlight.h"
#include "ui/ClearLayout.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kDdcKey = QStringLiteral("displays.ddc");
// The slider position where no level could be read: halfway along the 0 to 1 range.
constexpr double kUnknown = 0.5;

bool ddcOn() { return Defaults::shared().boolValue(kDdcKey); }

} // namespace

BrightnessCard::BuiltIn BrightnessCard::backlight() {
    // The result of the write is dropped, so after a failed one the slider stays where it was
    // dragged until the next refresh().
    return {[] { return Backlight::level(); }, [](double level) { (void)Backlight::set(level); }};
}

BrightnessCard::BrightnessCard(Displays& displays, QWidget* parent) : BrightnessCard(displays, backlight(), parent) {}

BrightnessCard::BrightnessCard(Displays& displays, BuiltIn builtIn, QWidget* parent)
    : Card(QStringLiteral("Brightness"), QStringLiteral("sun.max.fill"), {}, Content::Top, parent),
      m_displays(displays), m_builtIn(std::move(builtIn)), m_externalRows(new QVBoxLayout),
      m_note(new TextBlock({}, 11, QFont::Normal, Look::secondaryText(), this)) {
    // Either function of BuiltIn may be empty. A missing getter and a getter without a reading
    // both give 0.5.
    m_builtInLevel = m_builtIn.get ? m_builtIn.get().value_or(kUnknown) : kUnknown;
    m_builtInRow =
        row(QStringLiteral("This Computer"), QStringLiteral("laptopcomputer"), m_builtInLevel, [this](double v) {
            m_builtInLevel = v;
            if (m_builtIn.set) m_builtIn.set(v);
        });
    content()->addWidget(m_builtInRow.widget);
    m_externalRows->setContentsMargins(0, 0, 0, 0);
    m_externalRows->setSpacing(content()->spacing());
    content()->addLayout(m_externalRows);
    content()->addWidget(m_note);
    // The monitors of the last search give rows at once, before refresh() has an answer. m_levels
    // is still empty here, so their sliders start at 0.5.
    m_externals = m_displays.last();
    rebuild();
    // The rows or the note follow the setting even while the card is hidden; the levels are read
    // only if it is visible, since showEvent() reads them otherwise.
    watchSettings(this, {kDdcKey}, [this] {
        rebuild();
        if (isVisible()) refresh();
    });
}

BrightnessCard::Row BrightnessCard::row(const QString& title, const QString& symbol, double level,
                                        std::function<void(double)> set) {
    auto* widget = new QWidget(this);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* label = new TextLine(title, 11, QFont::Medium, Look::secondaryText(), widget);
    label->setSymbol(symbol);
    column->addWidget(label);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new SymbolView(QStringLiteral("sun.min"), 10, Look::secondaryText(), QSize(12, 12), widget));
    auto* slider = new IslandSlider(0, 1, widget);
    slider->setControlSize(IslandSlider::Size::Small);
    slider->setValue(level);
    line->addWidget(slider, 1);
    line->addWidget(new SymbolView(QStringLiteral("sun.max.fill"), 10, Look::secondaryText(), QSize(12, 12), widget));
    column->addLayout(line);
    connect(slider, &IslandSlider::moved, this, [set = std::move(set)](double v) {
        set(v);
        Haptic::step(v);
    });
    return {widget, label, slider};
}

void BrightnessCard::rebuild() {
    clearLayout(m_externalRows);
    // m_externals and m_levels are kept while the setting is off, so turning it on again draws the
    // known monitors before the new search ends.
    if (!ddcOn()) {
        m_note->setText(QString::fromUtf8(kTurnOn));
        m_note->show();
        return;
    }
    for (const Displays::External& e : m_externals) {
        // The monitor is captured by value because refresh() replaces m_externals. Storing the
        // level lets a rebuild that comes before the next reading keep the slider's position.
        const Row r = row(e.name, QStringLiteral("display"), m_levels.value(e.id, kUnknown), [this, e](double v) {
            m_levels.insert(e.id, v);
            m_displays.setBrightness(e, v);
        });
        m_externalRows->addWidget(r.widget);
    }
    m_note->setText(m_externals.isEmpty() ? QString::fromUtf8(kNoExternal) : QString());
    m_note->setVisible(m_externals.isEmpty());
}

void BrightnessCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    refresh();
}

void BrightnessCard::refresh() {
    m_builtInLevel = m_builtIn.get ? m_builtIn.get().value_or(kUnknown) : kUnknown;
    m_builtInRow.slider->setValue(m_builtInLevel);
    if (!ddcOn()) return;
    // The built-in level above is read directly, but this answer arrives later. The setting may
    // have gone off by then; rebuild() checks it again and shows the note instead of rows.
    m_displays.refresh(true, this, [this](const QList<Displays::External>& externals, const Displays::Levels& levels) {
        m_externals = externals;
        m_levels = levels;
        rebuild();
    });
}

QStringList BrightnessCard::rowTitles() const {
    QStringList titles{m_builtInRow.title->text()};
    for (int i = 0; i < m_externalRows->count(); ++i)
        if (auto* w = m_externalRows->itemAt(i)->widget())
            if (auto* t = w->findChild<TextLine*>()) titles << t->text();
    return titles;
}

// isHidden() tells whether the note itself was hidden, so the text is also right while the whole
// card is off screen.
QString BrightnessCard::note() const { return m_note->isHidden() ? QString() : m_note->text(); }

// Index 0 is the built-in row and index 1 is item 0 of the external layout. An index past the last
// row finds no item and gives null.
IslandSlider* BrightnessCard::slider(int index) const {
    if (index == 0) return m_builtInRow.slider;
    QLayoutItem* item = m_externalRows->itemAt(index - 1);
    return item && item->widget() ? item->widget()->findChild<IslandSlider*>() : nullptr;
}
