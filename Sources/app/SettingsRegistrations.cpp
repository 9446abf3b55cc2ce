#include "app/SettingsRegistrations.h"

#include "agents/AIUsage.h"
#include "app/AppDelegate.h"
#include "app/BatteryRowsFeed.h"
#include "app/KeepAwakeRows.h"
#include "app/KnockWiring.h"
#include "app/NetworkRowRegistrations.h"
#include "app/SettingsActionRegistrations.h"
#include "app/SettingsControlsRegistrations.h"
#include "app/TimerRowRegistrations.h"
#include "calendar/Agenda.h"
#include "clipboard/Clipboard.h"
#include "core/PermissionKind.h"
#include "island/TabContent.h"
#include "monitors/Caffeine.h"
#include "platform/apps/DesktopEntries.h"
#include "platform/base/PermissionProbe.h"
#include "platform/files/Defaults.h"
#include "quicktools/search/Engines.h"
#include "settings/AIAccountsRow.h"
#include "settings/CalendarRows.h"
#include "settings/ClipboardRows.h"
#include "settings/DynamicRows.h"
#include "settings/EngineRows.h"
#include "settings/FocusShortcutRows.h"
#include "settings/RolleoScriptRow.h"
#include "settings/SettingsWindow.h"
#include "settings/StocksRows.h"
#include "settings/TabsOffRow.h"
#include "trackers/FocusModes.h"

#include <algorithm>

namespace {
// The quick-search engines as the Quick Search pane's rows see them.
class SharedEngines : public EngineSource {
public:
    explicit SharedEngines(Engines& engines) : m_engines(engines) {
        connect(&engines, &Engines::changed, this, &EngineSource::changed);
    }
    QList<Entry> list(List which) const override {
        const QList<Engine>& from = which == List::Own        ? m_engines.custom()
                                    : which == List::Examples ? Engines::examples()
                                                              : Engines::builtIn();
        QList<Entry> out;
        for (const Engine& e : from) out.append({e.name, e.url, e.key});
        return out;
    }
    void add(const Entry& e) override { m_engines.add({e.name, e.url, e.key}); }
    void remove(const Entry& e) override { m_engines.remove({e.name, e.url, e.key}); }

private:
    Engines& m_engines;
};

// The Clipboard pane's rows over the shared history.
class SharedClipboardFeed : public ClipboardFeed {
public:
    SharedClipboardFeed() {
        connect(&Clipboard::shared(), &Clipboard::itemsChanged, this, &ClipboardFeed::changed);
        connect(&Clipboard::shared(), &Clipboard::ignoredAppsChanged, this, &ClipboardFeed::changed);
    }
    int count() const override { return int(Clipboard::shared().items().size()); }
    int pinned() const override {
        const QList<Clip> items = Clipboard::shared().items();
        return int(std::count_if(items.begin(), items.end(), [](const Clip& c) { return c.pinned; }));
    }
    QStringList ignoredApps() const override { return Clipboard::shared().ignoredApps(); }
    void setIgnoredApps(const QStringList& apps) override { Clipboard::shared().setIgnoredApps(apps); }
    QString appName(const QString& bundleID) const override {
        const auto entry = DesktopEntries::validId(bundleID) ? DesktopEntries::find(bundleID) : std::nullopt;
        return entry && !entry->name.isEmpty() ? entry->name : bundleID;
    }
};

ClipboardFeed& clipboardFeed() {
    static SharedClipboardFeed* feed = new SharedClipboardFeed;
    return *feed;
}

EngineSource& sharedEngines() {
    static SharedEngines* source = new SharedEngines(Engines::shared());
    return *source;
}
} // namespace

void registerSettingsWindow() {
    SettingsWindow::setMenuHandlers({
        [] { AppDelegate::delegate().showAbout(); },
        [] { AppDelegate::delegate().showSettings(); },
        [] { AppDelegate::delegate().showTour(); },
    });
    registerSettingsActions();
    // Each live row's view joins here as it is built: DynamicRows::add(id, maker).
    DynamicRows::add(QStringLiteral("tabsOff"), [](QWidget* parent) { return new TabsOffRow(parent); });
    DynamicRows::add(QStringLiteral("focusShortcuts"), [](QWidget* parent) {
        const FocusShortcuts shortcuts = TabContent::focusShortcuts();
        return new FocusShortcutRows({[] {
                                          QList<FocusShortcutSource::Mode> modes;
                                          for (const auto& m : FocusModes::shared().modes())
                                              modes.append({FocusModes::key(m), m.name, m.symbol});
                                          return modes;
                                      },
                                      shortcuts.names, shortcuts.load,
                                      [follow = shortcuts.follow](QObject* context, std::function<void()> changed) {
                                          follow(context, changed);
                                          QObject::connect(&FocusModes::shared(), &FocusModes::modesChanged, context,
                                                           changed);
                                      }},
                                     parent);
    });
    DynamicRows::add(QStringLiteral("calendars"), [](QWidget* parent) {
        // The same reading as the permission row above the list, so the two never disagree.
        auto* list = new CalendarList(
            [](QObject* context, std::function<void(const CalendarList::Calendars&)> done) {
                Agenda::shared().loadCalendars(context, std::move(done));
            },
            parent, Defaults::shared(),
            [] {
                if (!PermissionProbe::shared().hasProbed()) return std::optional<bool>();
                return std::optional<bool>(PermissionKinds::status(PermissionKind::calendar) ==
                                           PermissionKinds::kAllowed);
            });
        QObject::connect(&PermissionProbe::shared(), &PermissionProbe::changed, list, &CalendarList::accessChanged);
        return list;
    });
    DynamicRows::add(QStringLiteral("upNext"), [](QWidget* parent) {
        return new UpNextRow([] { return Agenda::upNextText(Agenda::shared().next()); },
                             [](QObject* context, std::function<void()> changed) {
                                 QObject::connect(&Agenda::shared(), &Agenda::changed, context, changed);
                             },
                             parent);
    });
    // Each row keeps its own view of the keep-awake model, gone with the row.
    DynamicRows::add(QStringLiteral("caffeineStatus"), [](QWidget* parent) {
        auto* source = new CaffeineRowsSource(Caffeine::shared());
        auto* row = new CaffeineStatusRow(*source, parent);
        source->setParent(row);
        return row;
    });
    DynamicRows::add(QStringLiteral("caffeineDurations"), [](QWidget* parent) {
        auto* source = new CaffeineRowsSource(Caffeine::shared());
        auto* rows = new CaffeineDurationRows(*source, parent);
        source->setParent(rows);
        return rows;
    });
    registerSettingsControls();
    registerTimerRows();
    KnockWiring::registerMeterRow();
    DynamicRows::add(QStringLiteral("addEngine"),
                     [](QWidget* parent) { return new AddEngineRow(sharedEngines(), parent); });
    for (const char* id : {"engines", "exampleEngines", "builtInEngines"})
        DynamicRows::add(QString::fromLatin1(id), [id = QString::fromLatin1(id)](QWidget* parent) {
            return new EngineRows(id, sharedEngines(), parent);
        });
    DynamicRows::add(QStringLiteral("rolleoScript"), [](QWidget* parent) { return new RolleoScriptRow(parent); });
    BatteryRowsFeed::registerRows();
    registerNetworkRows();
    DynamicRows::add(QStringLiteral("stockSearch"),
                     [](QWidget* parent) { return new StocksRows(true, Defaults::shared(), parent); });
    DynamicRows::add(QStringLiteral("stocks"),
                     [](QWidget* parent) { return new StocksRows(false, Defaults::shared(), parent); });
    DynamicRows::add(QStringLiteral("clipboardCount"),
                     [](QWidget* parent) { return new ClipboardCountRow(clipboardFeed(), parent); });
    DynamicRows::add(QStringLiteral("clipboardLists"),
                     [](QWidget* parent) { return new ClipboardListsRow(clipboardFeed(), parent); });
    DynamicRows::add(QStringLiteral("clipboardIgnored"),
                     [](QWidget* parent) { return new ClipboardIgnoredRows(clipboardFeed(), parent); });
    DynamicRows::add(QStringLiteral("aiAccounts"), [](QWidget* parent) {
        return new AIAccountsRow(
            [] {
                QList<AIAccountsRow::Provider> out;
                for (const AIUsage::Provider& p : AIUsage::shared().providers())
                    out << AIAccountsRow::Provider{p.name, p.icon, p.installed};
                return out;
            },
            parent);
    });
}
