/*
 * Shows one picker per focus mode, each tied to the setting that holds its Shortcut. News from the
 * source goes to the list, which hands new names to its pickers or replaces them all. A changed
 * setting goes straight to the picker with that key, which rebuilds its own header. The source's
 * functions may be left empty, so each is tested before it is called.
 */
#include "settings/FocusShortcutRows.h"

#include "platform/files/Defaults.h"
#include "settings/PickerControl.h"
#include "settings/RowHeader.h"
#include "settings/SettingsData.h"
#include "ui/ClearLayout.h"

#include <QVBoxLayout>

FocusShortcutPicker::FocusShortcutPicker(FocusShortcutSource::Mode mode, QStringList names, QWidget* parent)
    : QWidget(parent), m_mode(std::move(mode)), m_names(std::move(names)) {
    auto* inset = new QVBoxLayout(this);
    inset->setContentsMargins(12, 9, 12, 9);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        // The binding can also be stored from outside this picker; the rebuild brings the control
        // and the subtitle back in line with it.
        if (key == m_mode.key) rebuild();
    });
    rebuild();
}

QString FocusShortcutPicker::binding() const {
    const QString stored = Defaults::shared().stringOr(m_mode.key, QStringLiteral("None"));
    // A missing value, an empty one and "None" all mean that nothing is bound.
    return stored.isEmpty() ? QStringLiteral("None") : stored;
}

void FocusShortcutPicker::setNames(const QStringList& names) {
    // Equal names leave the control alone, so a reload that finds nothing new does not close an
    // open menu.
    if (names == m_names) return;
    m_names = names;
    rebuild();
}

void FocusShortcutPicker::rebuild() {
    // Null on the first pass. Later the old header lives until the event loop runs again, in case
    // this call came from a control inside it.
    if (m_header) {
        m_header->hide();
        m_header->deleteLater();
    }
    m_picker = new PickerControl(m_mode.key, QStringList{QStringLiteral("None")} + m_names, QStringLiteral("None"));
    m_picker->setFixedWidth(180);
    Row row;
    row.icon = m_mode.symbol;
    row.color = NamedColor::Purple;
    row.title = m_mode.name;
    if (binding() == QLatin1String("None"))
        row.subtitle = QStringLiteral("No shortcut — switching this mode needs a Shortcut that sets it");
    row.kind = RowKind::info();
    m_header = new RowHeader(row, false, m_picker, this);
    layout()->addWidget(m_header);
}

FocusShortcutRows::FocusShortcutRows(FocusShortcutSource source, QWidget* parent)
    : QWidget(parent), m_source(std::move(source)) {
    m_list = new QVBoxLayout(this);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    if (m_source.follow) m_source.follow(this, [this] { rebuild(); });
    rebuild();
}

QList<FocusShortcutPicker*> FocusShortcutRows::pickers() const {
    QList<FocusShortcutPicker*> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* p = qobject_cast<FocusShortcutPicker*>(m_list->itemAt(i)->widget())) out << p;
    return out;
}

void FocusShortcutRows::rebuild() {
    const QStringList names = m_source.names ? m_source.names() : QStringList();
    const QList<FocusShortcutSource::Mode> modes =
        m_source.modes ? m_source.modes() : QList<FocusShortcutSource::Mode>();
    const QList<FocusShortcutPicker*> shown = pickers();
    bool same = shown.size() == modes.size();
    // The same modes keep their pickers (an open menu stays open); only the names change.
    if (same) {
        // Keys are compared by position: modes a, b against pickers b, a have equal sizes but
        // differ at 0, so all are replaced. The size test comes first and keeps shown[i] in range.
        for (int i = 0; i < modes.size(); ++i) same = same && shown[i]->modeKey() == modes[i].key;
    }
    if (same) {
        for (FocusShortcutPicker* p : shown) p->setNames(names);
        return;
    }
    clearLayout(m_list);
    for (const auto& mode : modes) { m_list->addWidget(new FocusShortcutPicker(mode, names, this)); }
}

void FocusShortcutRows::showEvent(QShowEvent* event) {
    // Asked for at every showing; whatever the load changes reaches the pickers through the follow
    // callback.
    if (m_source.load) m_source.load();
    QWidget::showEvent(event);
}
