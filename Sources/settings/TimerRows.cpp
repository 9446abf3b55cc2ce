/*
 * Builds the Timer pane's rows from shared row and button widgets and keeps the model out of them.
 * Values come in through setStatus(), setCounts() and sync(); user actions leave through the
 * functions passed to the constructors. ChoicePicker is the pop-up that FocusSoundsRow uses for
 * both the sound and the time limit, and its index is translated to a value through the static
 * lists.
 */
#include "settings/TimerRows.h"

#include "core/ClockText.h"
#include "settings/PickerControl.h"
#include "settings/RowHeader.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsLook.h"
#include "settings/SimpleRow.h"
#include "ui/IslandButton.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The layout is installed on owner, which then owns it; callers only add to it.
QVBoxLayout* column(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// --- status ---

TimerStatusRow::TimerStatusRow(QWidget* parent) : QWidget(parent) {
    // Starts with the idle text, which stands until the first setStatus().
    m_row = new SimpleRow(QStringLiteral("timer"), NamedColor::Gray, QStringLiteral("Status"), QString(),
                          text(false, 0), this);
    column(this, 0)->addWidget(m_row);
}

// The remaining time is ignored when nothing is running, so callers may pass 0 then.
QString TimerStatusRow::text(bool running, double remaining) {
    return running ? clockText(remaining) + QStringLiteral(" left") : QStringLiteral("No timer running");
}

void TimerStatusRow::setStatus(bool running, double remaining) { m_row->value()->setText(text(running, remaining)); }

// --- quick start ---

const QList<int>& TimerQuickStartRow::minutes() {
    // The buttons are made from this list in this order, so a new length needs only a new entry
    // here.
    static const QList<int> values{1, 5, 10, 25};
    return values;
}

TimerQuickStartRow::TimerQuickStartRow(std::function<void(int)> start, QWidget* parent) : QWidget(parent) {
    auto* trailing = new QWidget;
    auto* line = new QHBoxLayout(trailing);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    for (int m : minutes()) {
        auto* b = new IslandButton(QString::number(m) + QLatin1Char('m'), trailing);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The function and the length are captured by copy: each button keeps its own number, and
        // the callable outlives the constructor's parameter. With an empty function a click does
        // nothing.
        connect(b, &QAbstractButton::clicked, this, [start, m] {
            if (start) start(m);
        });
        line->addWidget(b, 0, Qt::AlignVCenter);
        m_buttons << b;
    }
    const Row row = makeRow(QStringLiteral("timer"), NamedColor::Orange, QStringLiteral("Start a Timer"), QString(),
                            QString(), RowKind::info());
    column(this, 0, SettingsLook::rowPadding())->addWidget(new RowHeader(row, false, trailing, this));
}

// --- statistics ---

PomodoroStatsRows::PomodoroStatsRows(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = column(this, 0);
    m_today = new SimpleRow(QStringLiteral("checkmark.circle.fill"), NamedColor::Orange, QStringLiteral("Today"),
                            QString(), QString(), this);
    m_streak = new SimpleRow(QStringLiteral("flame.fill"), NamedColor::Red, QStringLiteral("Current Streak"), QString(),
                             QString(), this);
    m_recorded = new SimpleRow(QStringLiteral("chart.bar.fill"), NamedColor::Blue, QStringLiteral("Recorded Total"),
                               QString(), QString(), this);
    layout->addWidget(m_today);
    layout->addWidget(new SettingsDivider(Qt::Horizontal, SettingsLook::kDividerWithIcon, this));
    layout->addWidget(m_streak);
    layout->addWidget(new SettingsDivider(Qt::Horizontal, SettingsLook::kDividerWithIcon, this));
    layout->addWidget(m_recorded);
    // Replaces the empty value texts given above, so the rows read "0 sessions" and "0 days" until
    // real counts arrive.
    setCounts(0, 0, 0);
}

void PomodoroStatsRows::setCounts(int today, int streak, int recorded) {
    // Always the plural, without digit grouping.
    m_today->value()->setText(QString::number(today) + QStringLiteral(" sessions"));
    m_streak->value()->setText(QString::number(streak) + QStringLiteral(" days"));
    m_recorded->value()->setText(QString::number(recorded) + QStringLiteral(" sessions"));
}

// --- a picker over a value kept elsewhere ---

ChoicePicker::ChoicePicker(const QStringList& texts, QWidget* parent) : StyledButton(parent), m_texts(texts) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(PickerControl::kHeight);
    // The menu is built anew for each click, so its check mark follows m_current at that moment.
    connect(this, &QAbstractButton::clicked, this, [this] {
        auto* menu = new QMenu(this);
        // Without this, every click would leave another menu behind as a child of the picker.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setPalette(SettingsLook::palette());
        menu->setFont(Look::font(13));
        for (int i = 0; i < m_texts.size(); ++i) {
            QAction* a = menu->addAction(m_texts[i]);
            a->setCheckable(true);
            a->setChecked(i == m_current);
            connect(a, &QAction::triggered, this, [this, i] { choose(i); });
        }
        // popup() returns at once, so the menu has to live on the heap. It opens 2 pixels below
        // the picker's left edge.
        menu->popup(mapToGlobal(QPoint(0, height() + 2)));
    });
}

void ChoicePicker::setCurrent(int index) {
    // An index out of range leaves the shown choice alone, and the current one causes no repaint.
    if (index < 0 || index >= m_texts.size() || index == m_current) return;
    m_current = index;
    update();
}

void ChoicePicker::choose(int index) {
    if (index < 0 || index >= m_texts.size()) return;
    // The index is set before the signal goes out, so a listener that asks current() gets the new
    // choice. Picking the entry already shown still emits chosen.
    setCurrent(index);
    emit chosen(index);
}

// The width is worked out from the whole list and not from the current text, so picking another
// entry does not change it.
QSize ChoicePicker::sizeHint() const { return {PickerControl::faceWidth(m_texts), PickerControl::kHeight}; }

void ChoicePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PickerControl::paintFace(p, rect(), currentText(), state());
}

// --- focus sounds ---

const QStringList& FocusSoundsRow::kinds() {
    static const QStringList names{"Rain", "Brown Noise", "Wind", "Waves"};
    return names;
}

// Runs in parallel with limitTexts(): index 2 is 30 here and "30 min" there. An entry added,
// removed or moved in one list needs the same change in the other.
const QList<int>& FocusSoundsRow::limits() {
    static const QList<int> minutes{0, 15, 30, 60};
    return minutes;
}

const QStringList& FocusSoundsRow::limitTexts() {
    static const QStringList texts{"No Limit", "15 min", "30 min", "1 hour"};
    return texts;
}

// Each function in the player must be set, as they are called without a check. Four of them (kind,
// playing, volume and limit) are needed already by the sync() that ends the constructor.
FocusSoundsRow::FocusSoundsRow(Player player, QWidget* parent) : QWidget(parent), m_player(std::move(player)) {
    QVBoxLayout* layout = column(this, 10, SettingsLook::rowPadding());

    auto* first = new QHBoxLayout;
    m_kind = new ChoicePicker(kinds(), this);
    // The picker reports an index, while the player is given the name at that index.
    connect(m_kind, &ChoicePicker::chosen, this, [this](int i) { m_player.setKind(kinds().value(i)); });
    first->addWidget(m_kind, 0, Qt::AlignVCenter);
    first->addStretch(1);
    m_play = new IslandButton(QStringLiteral("Play"), this);
    m_play->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_play, &QAbstractButton::clicked, this, [this] {
        // Asks the player and not the button's label, so the click does the right thing even if
        // playback changed since the last sync().
        if (m_player.playing())
            m_player.stop();
        else
            m_player.start();
        // The label comes from what the player now reports, so a start that did not take effect
        // still shows "Play".
        sync();
    });
    first->addWidget(m_play, 0, Qt::AlignVCenter);
    layout->addLayout(first);

    auto* second = new QHBoxLayout;
    second->addWidget(new SymbolView(QStringLiteral("speaker.fill"), 12, Look::secondaryText(), QSize(16, 16), this), 0,
                      Qt::AlignVCenter);
    m_volume = new IslandSlider(0, 1, this);
    connect(m_volume, &IslandSlider::moved, this, [this](double v) { m_player.setVolume(v); });
    second->addWidget(m_volume, 1, Qt::AlignVCenter);
    m_limit = new ChoicePicker(limitTexts(), this);
    connect(m_limit, &ChoicePicker::chosen, this, [this](int i) { m_player.setLimit(limits().value(i)); });
    second->addWidget(m_limit, 0, Qt::AlignVCenter);
    layout->addLayout(second);
    sync();
}

void FocusSoundsRow::sync() {
    m_kind->setCurrent(std::max<int>(0, int(kinds().indexOf(m_player.kind()))));
    const bool playing = m_player.playing();
    m_play->setText(playing ? QStringLiteral("Stop") : QStringLiteral("Play"));
    m_play->setSymbol(playing ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"));
    m_volume->setValue(m_player.volume());
    // A limit of 30 selects index 2; one that is not offered, such as 45, shows as "No Limit"
    // while the player keeps its 45.
    m_limit->setCurrent(std::max<int>(0, int(limits().indexOf(m_player.limit()))));
}
