/*
 * Lists the event calendars with a switch each, and shows the next event in a row of its own. Each
 * time the list is shown it calls the loader, whose callback replaces the calendars and rebuilds
 * the lines. A click on a switch rewrites the hidden ids in the store, and the settings watch then
 * sets the switches from that text. The store holds the choice, not the switches, and it names the
 * hidden calendars, so one it does not mention shows as on.
 */
#include "settings/CalendarRows.h"

#include "platform/files/SettingsWatch.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsLook.h"
#include "settings/SimpleRow.h"
#include "settings/ToggleControl.h"
#include "ui/ColorMark.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kHidden = QStringLiteral("calendar.hidden");

} // namespace

CalendarSwitch::CalendarSwitch(QWidget* parent) : StyledButton(parent) {
    setCheckable(true);
    setFixedSize(sizeHint());
}

QSize CalendarSwitch::sizeHint() const { return {ToggleControl::kWidth, ToggleControl::kHeight}; }

void CalendarSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToggleControl::drawSwitch(p, QRectF(rect()), isChecked(), isDown(), isEnabled());
}

CalendarList::CalendarList(Loader load, QWidget* parent, Defaults& store, Access access)
    : QWidget(parent), m_load(std::move(load)), m_access(std::move(access)), m_store(store) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // No calendars are loaded yet, so this puts up the empty row until a load delivers some.
    rebuild();
    watchSettings(
        this, {kHidden}, [this] { syncSwitches(); }, m_store);
}

QSet<QString> CalendarList::hiddenSet(const QString& text) {
    QSet<QString> out;
    // Pieces are not trimmed: "a, b" gives "a" and " b", which matches no calendar "b".
    for (const QString& piece : text.split(','))
        if (!piece.isEmpty()) out.insert(piece);
    return out;
}

// Sorting gives the same choice the same text, as a QSet has no fixed order. With "b,a" stored,
// switching "c" off gives "a,b,c"; switching "a" on after that gives "b,c". Ids of calendars that
// are not listed now are kept.
QString CalendarList::toggled(const QString& text, const QString& id, bool on) {
    QSet<QString> set = hiddenSet(text);
    if (on)
        set.remove(id);
    else
        set.insert(id);
    QStringList ids(set.begin(), set.end());
    ids.sort();
    return ids.join(',');
}

void CalendarList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_load) return;
    m_load(this, [this](const Calendars& calendars) {
        ++m_loads;
        m_calendars = calendars;
        rebuild();
    });
}

void CalendarList::rebuild() {
    // The old lines live until the event loop deletes them, so the lists are cleared at once to
    // keep syncSwitches() to the new switches.
    for (QWidget* w : m_lines) w->deleteLater();
    m_lines.clear();
    m_switches.clear();
    if (m_empty) m_empty->deleteLater();
    m_empty = nullptr;

    if (m_calendars.isEmpty()) {
        // Three cases: access not known yet gives no hint, true points to adding a calendar, false
        // to allowing access.
        const std::optional<bool> allowed = m_access ? m_access() : std::nullopt;
        const QString hint = !allowed   ? QString()
                             : *allowed ? tr("Add one in your calendar app, or connect a link above")
                                        : tr("Allow Calendar access above to list them");
        m_empty =
            new SimpleRow(QStringLiteral("calendar"), NamedColor::Red, tr("No calendars yet"), hint, QString(), this);
        m_layout->addWidget(m_empty);
        return;
    }
    for (const CalendarStore::Calendar& cal : m_calendars) {
        auto* line = new QWidget(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(SettingsLook::rowPadding());
        row->setSpacing(12);
        row->addWidget(new ColorMark(cal.color, QSize(28, 12), QSizeF(12, 12), 6, line), 0, Qt::AlignVCenter);
        row->addWidget(SettingsLook::label(cal.title, 13, QFont::Normal, Look::primaryText(), line), 1);
        auto* toggle = new CalendarSwitch(line);
        toggle->setProperty("calendarId", cal.id);
        // The stored text is read at the click, so earlier switches' changes are kept. clicked()
        // is not emitted by setChecked(), so syncSwitches() never writes back to the store.
        connect(toggle, &QAbstractButton::clicked, this,
                [this, id = cal.id](bool on) { m_store.set(kHidden, toggled(m_store.stringOr(kHidden, {}), id, on)); });
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        m_layout->addWidget(line);
        auto* divider = new SettingsDivider(Qt::Horizontal, SettingsLook::kDividerWithIcon, this);
        m_layout->addWidget(divider);
        m_lines << line << divider;
        m_switches << toggle;
    }
    syncSwitches();
}

// Access only affects the empty row's hint, so a filled list stays as it is.
void CalendarList::accessChanged() {
    if (m_calendars.isEmpty()) rebuild();
}

void CalendarList::syncSwitches() {
    const QSet<QString> hidden = hiddenSet(m_store.stringOr(kHidden, {}));
    for (CalendarSwitch* s : m_switches) s->setChecked(!hidden.contains(s->property("calendarId").toString()));
}

UpNextRow::UpNextRow(std::function<QString()> text, Watch watch, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_row = new SimpleRow(QStringLiteral("clock"), NamedColor::Orange, tr("Up Next"), QString(), text(), this);
    layout->addWidget(m_row);
    // The row exists before the watch starts, so a callback that comes at once finds it.
    if (watch) watch(this, [this, text] { m_row->value()->setText(text()); });
}
