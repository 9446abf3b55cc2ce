// The application chooser: what it lists, how the filter narrows it and what comes back.
#include "ui/AppChooser.h"
#include "platform/apps/AppIndex.h"
#include "support/OffMain.h"
#include "support/TestFiles.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The id doubles as the only command word, so an entry that goes unlisted does so for its
// noDisplay flag or its name, not for an empty command.
DesktopEntries::Entry entry(const QString& id, const QString& name, bool noDisplay = false) {
    DesktopEntries::Entry e;
    e.id = id;
    e.name = name;
    e.noDisplay = noDisplay;
    e.command = {id};
    return e;
}

// Five entries, of which three are to be listed: Helper is marked noDisplay and Blank has an empty
// name. The lambda captures nothing and builds a new list at each call, so it outlives this
// function without holding on to anything.
AppChooser::Loader fixture() {
    return [] {
        return QList<DesktopEntries::Entry>{entry("org.gnome.gedit", "gedit"), entry("firefox-esr", "Firefox ESR"),
                                            entry("org.example.Helper", "Helper", true),
                                            entry("org.example.Editor", "Editor"), entry("org.example.Blank", "")};
    };
}

// The early return matters: a spy made after the signal has gone out would wait the full five
// seconds and fail. The assertion leaves only this helper, so the calling test still runs on after
// a failure.
void waitLoaded(AppChooser& chooser) {
    if (chooser.loaded()) return;
    QSignalSpy spy(&chooser, &AppChooser::entriesLoaded);
    ASSERT_TRUE(spy.wait(5000));
}

} // namespace

TEST(AppChooser, ListsShownApplicationsByNameAndFilters) {
    AppChooser chooser("Add an App", true, nullptr, fixture());
    // Even a loader that answers from memory must not fill the list inside the constructor: the
    // event loop first runs in waitLoaded.
    EXPECT_FALSE(chooser.loaded());
    EXPECT_EQ(chooser.status(), "Loading applications…");
    waitLoaded(chooser);
    // The order is by name: by id, firefox-esr would come before org.example.Editor.
    EXPECT_EQ(chooser.shownIds(), (QStringList{"org.example.Editor", "firefox-esr", "org.gnome.gedit"}));
    EXPECT_EQ(chooser.status(), "");

    // Each filter replaces the one before and searches the whole list again: "esr" would find
    // nothing among the two left by "EDIT". Case and outer spaces don't count.
    const std::pair<const char*, QStringList> filters[] = {
        {"EDIT", {"org.example.Editor", "org.gnome.gedit"}},
        {"esr", {"firefox-esr"}},
        {"gnome", {"org.gnome.gedit"}}, // the id counts as well as the name
        {"  fire ", {"firefox-esr"}},
        {"zzz", {}},
    };
    for (const auto& [text, ids] : filters) {
        chooser.setFilter(text);
        EXPECT_EQ(chooser.shownIds(), ids) << text;
    }
    // Rests on "zzz" being the last row above, so that the filter in force matches nothing.
    EXPECT_EQ(chooser.status(), "No application matches");
}

TEST(AppChooser, ReturnsWhatIsSelectedAndStillShown) {
    AppChooser chooser("Add an App", true, nullptr, fixture());
    waitLoaded(chooser);
    EXPECT_FALSE(chooser.addButton()->isEnabled());
    // Rows follow the shown order, so 0 is Editor and 2 is gedit, with Firefox left between them
    // unselected.
    chooser.list()->item(0)->setSelected(true);
    chooser.list()->item(2)->setSelected(true);
    EXPECT_TRUE(chooser.addButton()->isEnabled());
    EXPECT_EQ(chooser.chosen(), (QStringList{"org.example.Editor", "org.gnome.gedit"}));
    chooser.setFilter("gedit"); // a selection the filter hides is dropped, not added unseen
    EXPECT_EQ(chooser.chosen(), QStringList{"org.gnome.gedit"});

    AppChooser one("Ignore an App", false, nullptr, fixture());
    waitLoaded(one);
    EXPECT_EQ(one.list()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST(AppChooser, SaysSoWhenNothingIsInstalled) {
    // An empty result must still end the loading with a signal, and its message differs from that
    // of a filter without matches.
    AppChooser chooser("Add an App", false, nullptr, [] { return QList<DesktopEntries::Entry>{}; });
    waitLoaded(chooser);
    EXPECT_EQ(chooser.status(), "No applications found");
    EXPECT_TRUE(chooser.shownIds().isEmpty());
}

TEST(AppChooser, ListsWhatTheApplicationIndexHoldsOnceItIsRead) {
    const QString folder = qEnvironmentVariable("HOME") + "/system/applications/";
    // Set before the index starts, since the reading looks in the applications folder below each
    // data directory named here. It replaces the usual directories, which the exact list at the
    // end relies on.
    qputenv("XDG_DATA_DIRS", (qEnvironmentVariable("HOME") + "/system").toUtf8());
    writeFile(folder + "org.example.Known.desktop", "[Desktop Entry]\nType=Application\nName=Known\nExec=true\n");
    AppIndex::shared().start();
    ASSERT_TRUE(QTest::qWaitFor([] { return AppIndex::shared().ready(); }, 10000));
    // Written after the reading, and not read again before the chooser opens: a chooser that read
    // the folders itself would list it.
    writeFile(folder + "org.example.Fresh.desktop", "[Desktop Entry]\nType=Application\nName=Fresh\nExec=true\n");
    // With no loader passed, the entries come from the chooser's default source.
    AppChooser chooser("Add an App", false);
    waitLoaded(chooser);
    EXPECT_EQ(chooser.shownIds(), QStringList{"org.example.Known"});
}
