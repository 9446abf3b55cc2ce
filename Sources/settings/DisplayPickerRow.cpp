/*
 * Offers the connected displays in a menu button and says in the subtitle where the notch is. A
 * choice goes from the menu's signal to choose(), which stores it and has the notch placed. A
 * screen change runs refresh(), which reads the screens and rebuilds; a change of the setting only
 * rebuilds, with the screens read last. The one menu button lives on while the header around it is
 * replaced.
 */
#include "settings/DisplayPickerRow.h"

#include "core/ShowOn.h"
#include "platform/files/SettingsWatch.h"
#include "platform/x11/ScreenChanges.h"
#include "settings/PickerControl.h"
#include "settings/RowHeader.h"
#include "settings/SettingsHooks.h"
#include "settings/SettingsLook.h"
#include "ui/TextBlock.h"

#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QString kKey = QStringLiteral("showOn");
}

DisplayMenu::DisplayMenu(QWidget* parent) : StyledButton(parent) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFixedHeight(PickerControl::kHeight);
    setAccessibleName(QStringLiteral("Show the notch on"));
    connect(this, &QAbstractButton::clicked, this,
            [this] { buildMenu()->popup(mapToGlobal(QPoint(0, height() + 2))); });
}

void DisplayMenu::setItems(const QList<DisplayPicker::Item>& items, const QString& selection) {
    m_items = items;
    m_selection = selection;
    // The size hint depends on the item texts, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QString DisplayMenu::shown() const {
    for (const DisplayPicker::Item& item : m_items)
        if (item.value == m_selection) return item.text;
    // A value that no item carries is shown as it is.
    return m_selection;
}

QMenu* DisplayMenu::buildMenu() {
    // The menu deletes itself on closing, and the QPointer is then null; one that is still there
    // is replaced.
    if (m_menu) m_menu->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPalette(SettingsLook::palette());
    menu->setFont(Look::font(13));
    for (const DisplayPicker::Item& item : m_items) {
        QAction* a = menu->addAction(item.text);
        a->setCheckable(true);
        a->setChecked(item.value == m_selection);
        // The value is copied, as setItems() may replace the items while the menu is open.
        connect(a, &QAction::triggered, this, [this, value = item.value] { emit chosen(value); });
    }
    m_menu = menu;
    return menu;
}

QSize DisplayMenu::sizeHint() const {
    QStringList texts{shown()};
    for (const DisplayPicker::Item& item : m_items) texts << item.text;
    return {PickerControl::faceWidth(texts), PickerControl::kHeight};
}

QSize DisplayMenu::minimumSizeHint() const {
    // A hint of 300 allows shrinking to 140; a hint of 100 stays at 100.
    return {std::min(kMinimumWidth, sizeHint().width()), PickerControl::kHeight};
}

void DisplayMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PickerControl::paintFace(p, rect(), shown(), state());
}

DisplayPickerRow::DisplayPickerRow(const Row& row, QWidget* parent, Defaults& store, ScreenList screens)
    : QWidget(parent), m_row(row), m_store(store), m_source(std::move(screens)) {
    if (!m_source) m_source = [] { return Screens::current(); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsLook::rowPadding());
    layout->setSpacing(0);
    m_menu = new DisplayMenu(this);
    connect(m_menu, &DisplayMenu::chosen, this, &DisplayPickerRow::choose);
    auto* changes = new ScreenChanges(this);
    connect(changes, &ScreenChanges::changed, this, &DisplayPickerRow::refresh);
    watchSettings(
        this, {kKey}, [this] { rebuild(); }, m_store);
    refresh();
}

QString DisplayPickerRow::choice() const { return m_store.stringOr(kKey, ShowOn::mainDisplay()); }

void DisplayPickerRow::choose(const QString& value) {
    // Stored first, so the new choice is in place when the notch is placed.
    m_store.set(kKey, value);
    SettingsHooks::placeNotch();
}

void DisplayPickerRow::refresh() {
    m_screens = m_source();
    rebuild();
}

void DisplayPickerRow::rebuild() {
    const QString c = choice();
    // The menu is brought up to date before the early return below, which only spares the header:
    // the items can change while the subtitle stays the same.
    m_menu->setItems(DisplayPicker::items(c, m_screens), DisplayPicker::selection(c, m_screens));
    Row shown = m_row;
    shown.subtitle = DisplayPicker::status(c, m_screens, m_row.subtitle);
    shown.key.reset();
    // Needs a subtitle on both sides; without one the header is made anew each time.
    if (m_header && m_header->subtitle() && shown.subtitle && m_header->subtitle()->text() == *shown.subtitle) return;
    // The subtitle may come or go: a fresh header takes the menu over.
    m_menu->setParent(this);
    // Deleting a header deletes its children, which is why the menu was moved to this row first.
    // On the first run there is no header, and deleting null does nothing.
    delete m_header;
    m_header = new RowHeader(shown, false, m_menu, this);
    layout()->addWidget(m_header);
    // setParent() hides a widget, so the menu button has to be shown again.
    m_menu->show();
}
