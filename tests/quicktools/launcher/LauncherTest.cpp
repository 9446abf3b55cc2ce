// The launcher's pinned list: its edits, the stored forms, the desktop's defaults from a fixture
// XDG tree, and the tab's tiles.
#include "quicktools/launcher/Launcher.h"
#include "core/NotchModel.h"
#include "platform/apps/DesktopEntries.h"
#include "platform/files/Defaults.h"
#include "quicktools/launcher/LauncherTab.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the pinned list over a real store file, and the tab and file dialog as real widgets. The
// fixture makes a Defaults on a temporary file and hands out Launchers over it, each with a
// default list given by the test. Edits go through a Launcher, relaunch() replaces the store, and
// a new Launcher then shows what reached the file. A Launcher made before relaunch() must not be
// edited afterwards, because the store it was given is destroyed there.
struct LauncherStore : ::testing::Test {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Defaults> d;
    void SetUp() override {
        file = dir.path() + "/Lumbra.conf";
        d = std::make_unique<Defaults>(file);
    }
    // A fresh store over the same file, as after a relaunch.
    void relaunch() {
        // Pending changes have to be in the file before the new store reads it.
        d->sync();
        // A plain assignment would build the new store before destroying the old one; the reset
        // keeps two stores from being open on the file at once.
        d.reset();
        d = std::make_unique<Defaults>(file);
    }
    std::unique_ptr<Launcher> launcher(QStringList defaults = {"/d/a.desktop", "/d/b.desktop"}) {
        // The function owns a copy of the list, since the Launcher may call it after this
        // parameter is gone.
        auto l = std::make_unique<Launcher>(*d, [defaults] { return defaults; });
        // The list is ready only some time after construction. The check is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return l->ready(); }, 5000));
        return l;
    }
};

// The text ends inside its only group, so a test can append further keys, as the hidden entry
// below does.
QByteArray entry(const QString& name, const QString& exec = "true") {
    return ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\nIcon=app\n").toUtf8();
}

} // namespace

TEST_F(LauncherStore, MoveAddAndRemoveStoreTheWholeList) {
    auto l = launcher();
    EXPECT_EQ(l->apps(), (QStringList{"/d/a.desktop", "/d/b.desktop"}));
    EXPECT_FALSE(d->hasStored(Launcher::kKey)); // the defaults are not written by themselves

    // The steps run on one Launcher, so each starts from the list the step before it left. A move
    // past either end, or of a path that is not pinned, changes nothing.
    const struct {
        const char* what;
        std::function<void(Launcher&)> edit;
        QStringList after;
    } steps[] = {
        {"first earlier", [](Launcher& x) { x.move("/d/a.desktop", -1); }, {"/d/a.desktop", "/d/b.desktop"}},
        {"last later", [](Launcher& x) { x.move("/d/b.desktop", 1); }, {"/d/a.desktop", "/d/b.desktop"}},
        {"absent", [](Launcher& x) { x.move("/nope", 1); }, {"/d/a.desktop", "/d/b.desktop"}},
        {"later", [](Launcher& x) { x.move("/d/a.desktop", 1); }, {"/d/b.desktop", "/d/a.desktop"}},
        {"add three, one pinned",
         [](Launcher& x) {
             // a.desktop is already pinned and keeps its place; the other three are appended in
             // the order given, the folder just like the entries.
             x.add({"/d/c.desktop", "/d/a.desktop", "/home/u/Music", "/d/e.desktop"});
         },
         {"/d/b.desktop", "/d/a.desktop", "/d/c.desktop", "/home/u/Music", "/d/e.desktop"}},
        {"earlier",
         [](Launcher& x) { x.move("/home/u/Music", -1); },
         {"/d/b.desktop", "/d/a.desktop", "/home/u/Music", "/d/c.desktop", "/d/e.desktop"}},
        {"remove",
         [](Launcher& x) { x.remove("/d/a.desktop"); },
         {"/d/b.desktop", "/home/u/Music", "/d/c.desktop", "/d/e.desktop"}},
    };
    for (const auto& s : steps) {
        s.edit(*l);
        EXPECT_EQ(l->apps(), s.after) << s.what;
    }
    relaunch();
    // The new Launcher is given the two defaults again, so getting the four edited entries shows
    // that the stored list wins.
    EXPECT_EQ(launcher()->apps(), steps[std::size(steps) - 1].after);
}

TEST_F(LauncherStore, AStoredListOfOneOrNoneStaysAsItIs) {
    {
        auto l = launcher();
        l->setApps({"/d/only.desktop"});
    }
    relaunch();
    EXPECT_EQ(launcher()->apps(), QStringList{"/d/only.desktop"});
    {
        auto l = launcher();
        // Removing the last entry must store an empty list and not drop the key, because a missing
        // key brings the defaults back.
        l->remove("/d/only.desktop");
        EXPECT_TRUE(l->apps().isEmpty());
    }
    relaunch();
    EXPECT_TRUE(launcher()->apps().isEmpty()); // not the defaults
    d->remove(Launcher::kKey);
    EXPECT_EQ(launcher()->apps(), (QStringList{"/d/a.desktop", "/d/b.desktop"}));
    // A stored value of the wrong kind, here a map, counts as no list at all.
    d->set(Launcher::kKey, QVariantMap{{"x", 1}});
    EXPECT_EQ(launcher()->apps(), (QStringList{"/d/a.desktop", "/d/b.desktop"}));
}

TEST(LauncherDefaults, TheDesktopsDefaultApplicationsInOrderInstalledOnesOnly) {
    QTemporaryDir root;
    const QString data = root.path() + "/share", config = root.path() + "/config";
    // All the XDG lookup paths point into the temporary tree, so the applications and associations
    // of the machine running the test cannot change the result.
    qputenv("XDG_DATA_HOME", (root.path() + "/nodata").toUtf8());
    qputenv("XDG_DATA_DIRS", data.toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root.path() + "/etc").toUtf8());
    // The desktop's name in lower case is the prefix of its own list, test-mimeapps.list.
    qputenv("XDG_CURRENT_DESKTOP", "Test");
    writeFile(data + "/applications/player.desktop", entry("Player"));
    writeFile(data + "/applications/editor.desktop", entry("Editor"));
    writeFile(data + "/applications/browser.desktop", entry("Browser"));
    writeFile(data + "/applications/hidden.desktop", entry("Hidden") + "NoDisplay=false\nHidden=true\n");
    // The desktop's own list wins over the plain one; a missing or hidden entry is passed over.
    writeFile(config + "/test-mimeapps.list", "[Default Applications]\ntext/plain=gone.desktop;editor.desktop\n");
    writeFile(config + "/mimeapps.list",
              "[Default Applications]\naudio/mpeg=player.desktop\ntext/plain=player.desktop\n"
              "text/calendar=hidden.desktop\n[Added Associations]\nx-scheme-handler/https=browser.desktop;\n");
    EXPECT_EQ(
        DesktopEntries::associated("[Default Applications]\na/b=x.desktop;y.desktop;\n[Other]\na/b=z\n", "a/b", true),
        (QStringList{"x.desktop", "y.desktop"}));
    // For text/plain the desktop's list comes first: gone.desktop has no file, so editor.desktop
    // is taken and the plain list's player.desktop is not. audio/mpeg comes from the plain list,
    // the calendar's only candidate is hidden and adds nothing, and the browser is found through
    // the added associations alone.
    EXPECT_EQ(Launcher::desktopDefaults(),
              (QStringList{data + "/applications/player.desktop", data + "/applications/editor.desktop",
                           data + "/applications/browser.desktop"}));
}

TEST_F(LauncherStore, ATileShowsItsEntryAndAClickOpensItAndClosesThePanel) {
    QTemporaryDir apps;
    writeFile(apps.path() + "/viewer.desktop", entry("Image Viewer"));
    auto l = launcher({apps.path() + "/viewer.desktop", apps.path()});
    QStringList opened;
    // Stands in for really opening the path, so the click starts no application. It refers to a
    // local list and is cleared at the end of the test.
    Launcher::setOpener([&](const QString& path) { opened << path; });
    // The panel is opened first so that the click has something to close.
    NotchModel::shared().setOpen(true);
    LauncherTab tab(*l);
    tab.resize(640, 200);
    tab.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.detailsLoaded(); }, 5000));
    ASSERT_EQ(tab.tiles().size(), 2);
    EXPECT_EQ(tab.tiles()[0]->name(), "Image Viewer");
    // A folder has no entry file to take a name from, so its tile shows the last part of its path.
    EXPECT_EQ(tab.tiles()[1]->name(), QFileInfo(apps.path()).fileName());
    EXPECT_EQ(tab.tiles()[1]->y(), tab.tiles()[0]->y());
    EXPECT_GT(tab.addTile()->x(), tab.tiles()[1]->x()); // the add tile comes last

    QTest::mouseClick(tab.tiles()[0], Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{apps.path() + "/viewer.desktop"});
    EXPECT_FALSE(NotchModel::shared().isOpen());

    EXPECT_TRUE(tab.emptyHint()->isHidden());
    l->remove(apps.path());
    QCoreApplication::processEvents();
    EXPECT_EQ(tab.tiles().size(), 1);
    // With nothing pinned the tab says how to pin something.
    l->remove(apps.path() + "/viewer.desktop");
    // Pending events run first, so that tile changes left to the event loop have happened before
    // the count.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tab.tiles().isEmpty());
    EXPECT_FALSE(tab.emptyHint()->isHidden());
    EXPECT_TRUE(tab.emptyHint()->text().startsWith("Choose Add to pin")) << tab.emptyHint()->text().toStdString();
    Launcher::setOpener({});
}

TEST_F(LauncherStore, TheAddDialogTakesSeveralEntriesAndFoldersAtOnce) {
    QTemporaryDir apps;
    writeFile(apps.path() + "/one.desktop", entry("One"));
    writeFile(apps.path() + "/two.desktop", entry("Two"));
    QDir().mkpath(apps.path() + "/Projects");
    auto l = launcher({apps.path() + "/two.desktop"});
    bool answered = false;
    // The dialog runs modally: answer it from the event loop once it shows.
    const auto answer = [&](bool confirm) {
        // Queued before chooseAndAdd is called, because that call returns only when the dialog
        // closes; the timer fires in the dialog's own event loop. confirm is captured by value
        // since the parameter is gone by then.
        QTimer::singleShot(0, [&, confirm] {
            ASSERT_TRUE(
                QTest::qWaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 5000));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            dialog->setDirectory(apps.path());
            // Several names in quotes are the form in which the dialog's name field takes a
            // multiple selection.
            dialog->selectFile("\"one.desktop\" \"Projects\" \"two.desktop\"");
            answered = true;
            // accept is protected in QFileDialog, so it is called by name through the meta-object;
            // reject is public.
            if (confirm)
                QMetaObject::invokeMethod(dialog, "accept");
            else
                dialog->reject();
        });
    };
    answer(false);
    l->chooseAndAdd(nullptr);
    // Without this, a call that returned without showing a dialog would pass as a cancelled one.
    EXPECT_TRUE(answered);
    EXPECT_EQ(l->apps(), QStringList{apps.path() + "/two.desktop"}); // cancelling changes nothing
    answer(true);
    l->chooseAndAdd(nullptr);
    // two.desktop was selected as well but is already pinned, so it stays first and is not added
    // twice.
    EXPECT_EQ(l->apps(),
              (QStringList{apps.path() + "/two.desktop", apps.path() + "/one.desktop", apps.path() + "/Projects"}));
}

TEST_F(LauncherStore, ATilesMenuMovesAndRemovesItsEntry) {
    auto l = launcher({"/d/a.desktop", "/d/b.desktop", "/d/c.desktop"});
    LauncherTab tab(*l);
    tab.show();
    ASSERT_EQ(tab.tiles().size(), 3);
    // The signal is emitted directly in place of opening the tile's menu and choosing from it.
    emit tab.tiles()[1]->moveRequested(-1);
    EXPECT_EQ(l->apps(), (QStringList{"/d/b.desktop", "/d/a.desktop", "/d/c.desktop"}));
    QCoreApplication::processEvents();
    ASSERT_EQ(tab.tiles().size(), 3);
    // Tiles are fetched from the tab again after a change, never kept, since the tab may have
    // replaced them.
    EXPECT_EQ(tab.tiles()[0]->path(), "/d/b.desktop");
    emit tab.tiles()[2]->moveRequested(1); // the last one stays last
    EXPECT_EQ(l->apps(), (QStringList{"/d/b.desktop", "/d/a.desktop", "/d/c.desktop"}));
    emit tab.tiles()[0]->removeRequested();
    EXPECT_EQ(l->apps(), (QStringList{"/d/a.desktop", "/d/c.desktop"}));
}
