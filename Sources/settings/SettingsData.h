#pragma once

#include "core/NamedColor.h"
#include "core/Tab.h"
#include "platform/files/Defaults.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>
#include <optional>

// The one declarative table of every setting: panes of sections of rows. Each keyed row names the
// Defaults key it edits, its control and its default; registerSettingDefaults() registers them all.

// The control of a row and its default. Only the fields of the row's type are meaningful.
struct RowKind {
    enum class Type {
        Toggle,
        Picker,
        Segmented,
        Slider,
        Button,
        Field,
        Cards,
        Shortcut,
        Value,
        Sound,
        Navigate,
        AddCard,
        Dynamic,
        Info,
        Link,
        HomePreview,
    };

    Type type = Type::Info;
    bool on = false;     // toggle default
    QStringList options; // picker, segmented, cards ("Title|Subtitle")
    QString text; // default option / label / placeholder / shortcut / value / sound / pane id / card id / dynamic id
    double min = 0, max = 1;          // slider range
    double value = 0;                 // slider default
    QString unit;                     // slider display suffix
    std::optional<QString> statusKey; // navigate
    bool statusSwitch = false;        // navigate: the status key is the feature's switch, shown as one

    static RowKind toggle(bool on);
    static RowKind picker(QStringList options, QString def);
    static RowKind segmented(QStringList options, QString def);
    static RowKind slider(double min, double max, double def, QString unit);
    static RowKind button(QString label);
    static RowKind field(QString placeholder);
    static RowKind cards(QStringList options, QString def);
    static RowKind shortcut(QString def);
    static RowKind valueText(QString text);
    static RowKind sound(QString def);
    static RowKind navigate(QString paneID, std::optional<QString> statusKey = std::nullopt);
    // A feature's entry: its switch (a Bool key) beside the way to its pane.
    static RowKind navigateSwitch(QString paneID, QString switchKey);
    static RowKind addCard(QString cardID);
    static RowKind dynamic(QString id);
    static RowKind info();
    static RowKind link();
    static RowKind homePreview();

    // The value this kind registers as its key's default; an invalid QVariant for kinds that
    // register nothing (button, field, value, navigate, addCard, dynamic, info, link, homePreview).
    QVariant registeredDefault() const;
    // The range a slider can set; none for the other kinds, whose values are text.
    std::optional<Defaults::Bounds> bounds() const;
    // Kinds that always carry a key.
    bool needsKey() const;
};

struct Row {
    QUuid id = QUuid::createUuid();
    QString icon;
    NamedColor color = NamedColor::Clear;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> key;
    RowKind kind;
};

struct Section {
    QUuid id = QUuid::createUuid();
    std::optional<QString> title;
    bool collapsible = false;
    bool tiles = false;
    QList<Row> rows;
};

struct Pane {
    QString id;
    QString title;
    QString icon;
    NamedColor color = NamedColor::Gray;
    QString group;
    QString subtitle;
    QList<Section> sections;
};

// A catalogue entry: (icon, colour, title, id).
struct CatalogItem {
    QString icon;
    NamedColor color;
    QString title;
    QString id;
};

struct SidebarGroup {
    QString title;
    QStringList ids;
};

// Short builders so pane files read as data. An empty subtitle or key means none.
Row makeRow(QString icon, NamedColor color, QString title, QString subtitle, QString key, RowKind kind);
// The opening words of the subtitle of a row whose effect cannot happen on this system; such a row
// is drawn disabled, so its switch promises nothing.
inline const QString kNotAvailableHere = QStringLiteral("Not available on Linux");
bool unavailableHere(const Row& row);
Section makeSection(std::optional<QString> title, QList<Row> rows, bool collapsible = false, bool tiles = false);

// The table and its catalogues, each built once on first use.
const QList<Pane>& panes();
const Pane* paneByID(const QString& id);
const QList<SidebarGroup>& sidebarGroups();
const QList<CatalogItem>& menuBarItems();
const QList<CatalogItem>& tabCatalog();
const QSet<QString>& minimalTabsOn();
const QSet<QString>& minimalButtonsOn();
// Where a switch lives, as the user finds it: the pane and "Settings › Tabs › Timer".
struct SettingPlace {
    QString pane;
    QString text;
};
// The switch that shows a panel tab (Tabs::shownByKey): its row in the Tabs pane when there is one,
// else its feature's own row. None for All Tools, which always shows.
std::optional<SettingPlace> tabSwitchPlace(Tab tab);

// The shared "Restore Defaults" section (a fresh copy with new ids each call).
Section restoreDefaults();
// The Behavior pane's "Keyboard Shortcuts" rows.
const QList<Row>& behaviorShortcutRows();

// Generated rows (fixed rules over the catalogues).
QList<Row> menuBarRows();
QList<Row> tabShortcutRows();
QList<Row> minimalTabRows();
Row minimalButtonRow(QString icon, QString title, QString id, bool addsToFull);

// The two defaults that no row gives.
QVariantMap fixedSettingDefaults();
// The registered defaults of a pane list: the fixed entries, then each keyed row's default in
// table order, the first registering row of a key winning.
QVariantMap settingDefaultsFrom(const QList<Pane>& list);
// Every registered default of the table, in the registration order's first-wins rule.
QVariantMap settingDefaultsFromTable();
// The bounds of the keys whose default a row registers, from that same row.
QHash<QString, Defaults::Bounds> settingBoundsFrom(const QList<Pane>& list);
QHash<QString, Defaults::Bounds> settingBoundsFromTable();
// Registers the table's defaults and bounds with the shared store (or the given one).
void registerSettingDefaults();
void registerSettingDefaults(Defaults& store);
// The keys a pane's rows carry (for its "Restore Defaults" action).
QStringList paneKeys(const Pane& pane);
// Removes the user's stored values of exactly those keys, so their registered defaults return.
void restorePaneDefaults(const Pane& pane, Defaults& store);
