// Shortcuts as executable files in a temporary Shortcuts folder: what is listed, what may run, the
// HUD after a run and the hourglass of overlapping runs.
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "core/NotchModel.h"
#include "platform/files/ShortcutScripts.h"
#include "quicktools/shortcuts/ShortcutsTab.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exercises the runner with real shell scripts, from listing to the HUD each run leaves behind.
// The fixture points the config directory at a temporary root, writes scripts with exact
// permissions, and waits on the runner's callback or signal, since both listing and running finish
// later. What a run did is read from the shared NotchModel and, where it matters that a script
// never started, from a file the script would have created.
struct ShortcutsFolder : ::testing::Test {
    QTemporaryDir root;
    QString folder;
    std::unique_ptr<ShortcutsRunner> runner;

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Has to be set before the folder is asked for, because its path is derived from this
        // variable.
        qputenv("XDG_CONFIG_HOME", root.path().toUtf8());
        folder = ShortcutScripts::folder();
        runner = std::make_unique<ShortcutsRunner>([this] { return folder; });
        // The model is shared by all tests in the process; a HUD left by an earlier one could pass
        // for the result of a run.
        NotchModel::shared().setHUD(std::nullopt);
    }
    void script(const QString& name, const QByteArray& body, bool executable = true) {
        writeFile(folder + '/' + name, "#!/bin/sh\n" + body + "\n");
        // Only owner bits are set, replacing whatever the file was created with, because a script
        // its group or others can write to is not listed.
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) p |= QFile::ExeOwner;
        QFile::setPermissions(folder + '/' + name, p);
    }
    QStringList loaded() {
        QSignalSpy spy(runner.get(), &ShortcutsRunner::namesChanged);
        bool done = false;
        runner->load([&] { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        return runner->names();
    }
    // Runs and waits for its end; the HUD text it left.
    QString ranText(const QString& name) {
        // The wait relies on the finished signal coming for a refused name too, not just for a
        // script that really ran.
        QSignalSpy ended(runner.get(), &ShortcutsRunner::finished);
        runner->run(name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 5000));
        const auto& hud = NotchModel::shared().hud();
        return hud && hud->text ? *hud->text : QString();
    }
};

} // namespace

TEST_F(ShortcutsFolder, TheFolderIsMadePrivateAndListsOnlyExecutableFilesInside) {
    EXPECT_EQ(folder, root.path() + "/Lumbra/Shortcuts");
    // The mask keeps just these three bits, so the result is empty when neither group nor others
    // can read the folder and others cannot enter it.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());
    script("Hello", "exit 0");
    script("  Spaced", "exit 0");
    script("Notes.txt", "exit 0", false);
    script(".hidden", "exit 0");
    QDir().mkpath(folder + "/Folder");
    QTemporaryDir outside;
    writeFile(outside.path() + "/Elsewhere", "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(outside.path() + "/Elsewhere", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::link(outside.path() + "/Elsewhere", folder + "/Escape");
    // A link is judged by where it leads: Alias ends at a script inside the folder and is listed,
    // while Escape leads out of it and is not.
    QFile::link(folder + "/Hello", folder + "/Alias");

    // The leading spaces are kept and sort first. The file without the executable bit, the dot
    // file and the subfolder are left out.
    EXPECT_EQ(loaded(), (QStringList{"  Spaced", "Alias", "Hello"}));
}

TEST_F(ShortcutsFolder, OnlyAPlainNameResolvingInsideTheFolderRuns) {
    script("  Spaced", "exit 0");
    script("Plain", "exit 0", false);
    QTemporaryDir outside;
    writeFile(outside.path() + "/x", "#!/bin/sh\ntouch \"$0.ran\"\n");
    QFile::setPermissions(outside.path() + "/x", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::link(outside.path() + "/x", folder + "/Link");
    const QString up = "../" + QDir(folder).relativeFilePath(outside.path() + "/x");

    EXPECT_EQ(ranText("  Spaced"), "Ran   Spaced"); // the name goes as it is, spaces included
    // Covers a file that is not executable, a link leading outside, names with a path in them, a
    // dot file, an empty name and a missing one. The explicit length of 3 keeps the zero character
    // inside the name; without it the string would end after the a.
    for (const QString& name : {QString("Plain"), QString("Link"), up, QString("../x"), QString(".hidden"),
                                QString::fromLatin1("a\0b", 3), QString(), QString("Missing")})
        EXPECT_EQ(ranText(name), "Couldn't run " + name) << name.toStdString();
    EXPECT_FALSE(QFile::exists(outside.path() + "/x.ran"));
}

TEST_F(ShortcutsFolder, AScriptOthersCouldRewriteNeitherListsNorRuns) {
    script("Mine", "exit 0");
    struct Case {
        const char* name;
        mode_t mode;
        bool foreign;
    } cases[] = {{"GroupWritable", 0770, false}, {"WorldWritable", 0707, false}, {"Foreign", 0700, true}};
    for (const Case& c : cases) {
        if (c.foreign && ::geteuid() != 0) continue; // only root can give a file away
        script(c.name, "touch \"$0.ran\"");
        const QByteArray path = QFile::encodeName(folder + '/' + c.name);
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        if (c.foreign) ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
    }
    EXPECT_EQ(loaded(), QStringList{"Mine"});
    // Without root the Foreign script was never written, but the loop can still include it: a
    // missing name is refused with the same text.
    for (const Case& c : cases) {
        EXPECT_EQ(ranText(c.name), QString("Couldn't run ") + c.name) << c.name;
        // The script would have left this file, so its absence shows that the script never
        // started, whatever the HUD says.
        EXPECT_FALSE(QFile::exists(folder + '/' + c.name + ".ran")) << c.name;
    }
}

TEST_F(ShortcutsFolder, AFailingScriptSaysItCouldNotRunInOrange) {
    script("Broken", "exit 1");
    // This script did start, but an exit code other than 0 gives the same words as a refused name.
    EXPECT_EQ(ranText("Broken"), "Couldn't run Broken");
    EXPECT_EQ(NotchModel::shared().hud()->tint, NamedColors::color(NamedColor::Orange));
    script("Hello", "exit 0");
    EXPECT_EQ(ranText("Hello"), "Ran Hello");
    EXPECT_EQ(NotchModel::shared().hud()->tint, NamedColors::color(NamedColor::Indigo));
    EXPECT_EQ(NotchModel::shared().hud()->icon, "checkmark.circle.fill");
}

TEST_F(ShortcutsFolder, OverlappingRunsTheHourglassGoesWhenTheFirstEnds) {
    // A waits for its go file, B for its own: the test decides the order they end in.
    script("A", "while [ ! -e \"$0.go\" ]; do sleep 0.01; done");
    script("B", "while [ ! -e \"$0.go\" ]; do sleep 0.01; done");
    // Listing first gives the new tab its two tiles at once, so they can be counted without
    // waiting.
    loaded();
    ShortcutsTab tab(*runner);
    tab.show();
    ASSERT_EQ(tab.tiles().size(), 2);
    QSignalSpy ended(runner.get(), &ShortcutsRunner::finished);
    QTest::mouseClick(tab.tiles()[0], Qt::LeftButton);
    runner->run("B");
    // The runner keeps a single running name, the latest one, so starting B takes the hourglass
    // from A although A still runs.
    EXPECT_EQ(runner->running(), "B");
    EXPECT_FALSE(tab.tiles()[0]->runningShown());
    EXPECT_TRUE(tab.tiles()[1]->runningShown());
    EXPECT_EQ(tab.tiles()[1]->symbol(), "hourglass");

    writeFile(folder + "/A.go", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, 5000));
    EXPECT_EQ(ended[0][0].toString(), "A");
    // The end of A clears that one name even though it was B's, so no tile shows the hourglass
    // while B goes on.
    EXPECT_FALSE(runner->running());
    EXPECT_FALSE(tab.tiles()[1]->runningShown());
    EXPECT_EQ(*NotchModel::shared().hud()->text, "Ran A");

    // B's end is still reported with its own HUD. It also lets the script finish before the
    // temporary folder is removed.
    writeFile(folder + "/B.go", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 2; }, 5000));
    EXPECT_EQ(*NotchModel::shared().hud()->text, "Ran B");
}

TEST(ShortcutsTabHint, NamesTheFolderFromHome) {
    const QString home = QDir::homePath();
    EXPECT_EQ(ShortcutsTab::hintText(home + "/.config/Lumbra/Shortcuts"),
              "Put an executable script in ~/.config/Lumbra/Shortcuts to run it from here.");
    EXPECT_EQ(ShortcutsTab::hintText("/srv/scripts"), "Put an executable script in /srv/scripts to run it from here.");
    // Sharing the leading characters is not enough: with a home of /home/u, the path
    // /home/ux/Shortcuts is not inside it and stays written in full.
    EXPECT_EQ(ShortcutsTab::hintText(home + "x/Shortcuts"),
              "Put an executable script in " + home + "x/Shortcuts to run it from here.");
}

TEST_F(ShortcutsFolder, TheTabSaysWhenThereAreNone) {
    ShortcutsTab tab(*runner);
    tab.show();
    EXPECT_TRUE(tab.tiles().isEmpty());
    // isHidden tells whether the label itself was hidden, without depending on its parents being
    // on screen.
    EXPECT_FALSE(tab.emptyText()->isHidden());
    EXPECT_EQ(tab.emptyText()->text(), "No shortcuts found");
    // And how to make one: the folder it lists.
    EXPECT_FALSE(tab.emptyHint()->isHidden());
    EXPECT_EQ(tab.emptyHint()->text(), ShortcutsTab::hintText(folder));
    EXPECT_TRUE(tab.emptyHint()->text().contains("Lumbra/Shortcuts")) << tab.emptyHint()->text().toStdString();
    script("Hello", "exit 0");
    // Showing a widget that is already visible does nothing, so the tab is hidden first to make
    // the next show count.
    tab.hide();
    tab.show(); // each showing lists afresh
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.tiles().size() == 1; }, 5000));
    EXPECT_TRUE(tab.emptyText()->isHidden());
    EXPECT_TRUE(tab.emptyHint()->isHidden());
    EXPECT_EQ(tab.tiles()[0]->name(), "Hello");
}
