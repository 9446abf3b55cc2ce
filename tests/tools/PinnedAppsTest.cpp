// The pinned applications over three installed fixture entries: what counts as pinned, how a pin
// or an unpin rewrites the setting, icons, opening and choosing a file.
#include "tools/PinnedApps.h"

#include "core/NotchModel.h"
#include "platform/apps/AppIndex.h"
#include "platform/files/Defaults.h"
#include "support/TestFiles.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("header.pinnedApps");

QString systemApps() { return qEnvironmentVariable("HOME") + "/system/applications"; }
QString stored() { return Defaults::shared().stringOr(kKey, {}); }

// Prepares the files and the setting but leaves the index unread, so that a test can add entries
// or look at the unread state before it calls startIndex().
class PinnedAppsTest : public ::testing::Test {
protected:
    PinnedAppsTest() {
        // Applications are looked up in the "applications" folder below each of these directories.
        // This has to be set before the index starts, or it would read the machine's own entries.
        qputenv("XDG_DATA_DIRS", (qEnvironmentVariable("HOME") + "/system").toUtf8());
        // Each name is "App " plus the id, so a test can tell a real name from an id that stands
        // in for it.
        for (const char* id : {"a.One", "b.Two", "c.Three"})
            writeFile(systemApps() + "/" + id + ".desktop",
                      QByteArray("[Desktop Entry]\nType=Application\nName=App ") + id + "\nExec=true\n");
        // The settings object is shared, so a value left by an earlier test would otherwise count
        // as pinned here.
        Defaults::shared().remove(kKey);
    }
    static void startIndex() {
        AppIndex::shared().start();
        // The index becomes ready while events are handled, which qWaitFor does. A failed
        // assertion leaves only this function; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([] { return AppIndex::shared().ready(); }, 10000));
    }
};

} // namespace

TEST_F(PinnedAppsTest, IdsAndToggleRewriteFromTheInstalledOnes) {
    startIndex();
    // Toggling writes back the list that ids() gives, not the stored text, so "a.One,missing.App"
    // loses missing.App when c.Three is added. Unpinning removes only the first match:
    // "a.One,b.Two,a.One" becomes "b.Two,a.One". An id that isn't installed can still be added.
    struct Case {
        const char* stored;
        QStringList ids;
        const char* toggled; // then toggled with this id
        const char* after;
    } cases[] = {
        {",a.One,,b.Two,", {"a.One", "b.Two"}, "c.Three", "a.One,b.Two,c.Three"},
        {"a.One,missing.App", {"a.One"}, "c.Three", "a.One,c.Three"},
        {"a.One,b.Two,a.One", {"a.One", "b.Two", "a.One"}, "a.One", "b.Two,a.One"},
        {"b.Two", {"b.Two"}, "b.Two", ""},
        // A space belongs to the id, and no application has one with a space.
        {" a.One,b.Two ,c.Three", {"c.Three"}, "a.One", "c.Three,a.One"},
        {"", {}, "not.Installed", "not.Installed"},
    };
    for (const Case& c : cases) {
        Defaults::shared().set(kKey, QString(c.stored));
        EXPECT_EQ(PinnedApps::ids(), c.ids) << c.stored;
        PinnedApps::toggle(c.toggled);
        EXPECT_EQ(stored(), c.after) << c.stored;
    }
}

TEST_F(PinnedAppsTest, NothingIsDroppedBeforeTheIndexIsRead) {
    Defaults::shared().set(kKey, QString("a.One,missing.App, b.Two"));
    // The test depends on an index that nobody has started yet, since the raw ids are returned
    // only in that state.
    ASSERT_FALSE(AppIndex::shared().ready());
    // Until the index is ready nobody can tell which ids are installed, so every piece is kept,
    // even " b.Two" with its blank. Once it is ready, the same setting yields a.One alone.
    EXPECT_EQ(PinnedApps::ids(), (QStringList{"a.One", "missing.App", " b.Two"}));
    EXPECT_EQ(PinnedApps::name("a.One"), "a.One"); // named by id until known
    startIndex();
    EXPECT_EQ(PinnedApps::ids(), QStringList{"a.One"});
    EXPECT_EQ(PinnedApps::name("a.One"), "App a.One");
}

TEST_F(PinnedAppsTest, IconsAreKeptAndNeverMissing) {
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    const QString png = qEnvironmentVariable("HOME") + "/red.png";
    ASSERT_TRUE(square.save(png));
    // Written before the index starts, so both extra entries are known as soon as it is ready.
    writeFile(systemApps() + "/d.Icon.desktop",
              "[Desktop Entry]\nType=Application\nName=Iconic\nExec=true\nIcon=" + png.toUtf8() + "\n");
    writeFile(systemApps() + "/e.NoTheme.desktop",
              "[Desktop Entry]\nType=Application\nName=N\nExec=true\nIcon=lumbra-no-such-icon\n");
    startIndex();
    PinnedApps& pins = PinnedApps::shared();
    const QIcon missing = pins.icon("not.Installed");
    ASSERT_FALSE(missing.isNull());
    EXPECT_EQ(pins.icon("not.Installed").cacheKey(), missing.cacheKey());
    EXPECT_EQ(pins.icon("e.NoTheme").cacheKey(), missing.cacheKey()); // a theme without the icon
    const QIcon own = pins.icon("d.Icon");
    EXPECT_NE(own.cacheKey(), missing.cacheKey());
    EXPECT_EQ(own.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // Installed later, it keeps the first answer.
    writeFile(systemApps() + "/not.Installed.desktop", "[Desktop Entry]\nType=Application\nName=L\nExec=true\n");
    // There is no second start(): the running index notices the new file by itself while events
    // are handled.
    ASSERT_TRUE(QTest::qWaitFor([] { return AppIndex::shared().contains("not.Installed"); }, 10000));
    EXPECT_EQ(pins.icon("not.Installed").cacheKey(), missing.cacheKey());
}

TEST_F(PinnedAppsTest, OpenClosesTheIslandOnlyForAnInstalledApplication) {
    startIndex();
    // An instance of its own, so the replaced opener goes away with the test and the shared one
    // keeps its own.
    PinnedApps pins;
    QStringList opened;
    // Records the id instead of starting a program.
    pins.setOpener([&](const DesktopEntries::Entry& e) { opened << e.id; });
    NotchModel& island = NotchModel::shared();
    // The island has to be open first, or a call that wrongly closed it would go unnoticed.
    island.setOpen(true);
    pins.open("missing.App");
    // The trailing blank is part of the id, so this names no installed application and must
    // neither open anything nor close the island.
    pins.open("b.Two ");
    EXPECT_TRUE(island.isOpen());
    EXPECT_TRUE(opened.isEmpty());
    pins.open("b.Two");
    EXPECT_FALSE(island.isOpen());
    EXPECT_EQ(opened, QStringList{"b.Two"});
}

TEST_F(PinnedAppsTest, ChoosingAFilePinsItsApplicationOnce) {
    // An entry in a subfolder gets an id with a dash for the slash: vendor/tool.desktop is
    // "vendor-tool".
    writeFile(systemApps() + "/vendor/tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\n");
    writeFile(systemApps() + "/link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=x\n");
    writeFile(qEnvironmentVariable("HOME") + "/elsewhere/a.One.desktop",
              "[Desktop Entry]\nType=Application\nName=Copy\nExec=true\n");
    startIndex();
    PinnedApps pins;
    QString answer, folder, filter;
    // Stands in for the file dialog. It captures by reference, so each case sets the answer before
    // choose() and the last arguments can be checked after the loop.
    pins.setPicker([&](const QString& f, const QString& pattern) {
        folder = f;
        filter = pattern;
        return answer;
    });
    Defaults::shared().set(kKey, QString("b.Two"));
    // The cases build on each other and their order matters: the setting is not reset, so
    // vendor-tool stays in all later results. A copy outside the application folders pins the
    // installed id of the same file name, and a path without a file pins nothing.
    struct Case {
        QString chosen;
        const char* after;
    } cases[] = {
        {"", "b.Two"},                              // cancelled
        {systemApps() + "/b.Two.desktop", "b.Two"}, // pinned already: never unpinned
        {systemApps() + "/link.desktop", "b.Two"},  // not an application
        {systemApps() + "/vendor/tool.desktop", "b.Two,vendor-tool"},
        {qEnvironmentVariable("HOME") + "/elsewhere/a.One.desktop", "b.Two,vendor-tool,a.One"},
        {qEnvironmentVariable("HOME") + "/elsewhere/nothing.desktop", "b.Two,vendor-tool,a.One"},
    };
    for (const Case& c : cases) {
        answer = c.chosen;
        pins.choose();
        EXPECT_EQ(stored(), c.after) << c.chosen.toStdString();
    }
    // The user's own folder does not exist here: the first one that does.
    EXPECT_EQ(folder, systemApps());
    EXPECT_TRUE(filter.contains("*.desktop"));
    // Read after the last choose(), which pinned nothing: the shared island must not be left with
    // its menu flag set.
    EXPECT_FALSE(NotchModel::shared().menuOpen());
}
