// The one list of installed applications: which entries it holds, in what order, and that it
// follows the folders as applications come and go.
#include "platform/apps/AppIndex.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString home() { return qEnvironmentVariable("XDG_DATA_HOME") + "/applications"; }
QString systemDir(int n) { return qEnvironmentVariable("HOME") + QStringLiteral("/sys%1").arg(n); }

// Two system folders after the user's, as XDG_DATA_DIRS names them.
void useSystemFolders() { qputenv("XDG_DATA_DIRS", (systemDir(1) + ':' + systemDir(2)).toUtf8()); }

// The extra text follows the Exec line in the same group, so each line in it must bring its own
// newline.
QByteArray app(const char* name, const char* extra = "") {
    return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=true\n" + extra;
}

QStringList ids(const QList<DesktopEntries::Entry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.id;
    return out;
}

// Starts the index and waits for its first reading.
bool startAndWait(AppIndex& index) {
    // The spy is connected before start(), so that no signal of the first reading is missed.
    // Success needs exactly one: an index that became ready silently, or that signalled twice,
    // fails here.
    QSignalSpy changed(&index, &AppIndex::changed);
    index.start();
    return QTest::qWaitFor([&] { return index.ready(); }, 10000) && changed.count() == 1;
}

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor([&] { return condition(); }, 10000);
}

} // namespace

TEST(AppIndex, HoldsEveryInstalledApplicationOnceSortedByName) {
    useSystemFolders();
    // The same id in the user's folder and in a system folder is one application, and the user's
    // copy supplies its name and path.
    writeFile(home() + "/org.example.Editor.desktop", app("Editor (mine)"));
    writeFile(systemDir(1) + "/applications/org.example.Editor.desktop", app("Editor (system)"));
    // sys1 stands before sys2 in XDG_DATA_DIRS, so Hidden=true here also takes away the visible
    // copy written to sys2 on the next line.
    writeFile(systemDir(1) + "/applications/org.example.Hidden.desktop", app("Hidden", "Hidden=true\n"));
    writeFile(systemDir(2) + "/applications/org.example.Hidden.desktop", app("Hidden below"));
    writeFile(systemDir(1) + "/applications/org.example.Helper.desktop", app("Helper", "NoDisplay=true\n"));
    // A subfolder becomes part of the id, with "-" in place of "/": vendor/tool.desktop is
    // "vendor-tool".
    writeFile(systemDir(2) + "/applications/vendor/tool.desktop", app("alpha tool"));
    writeFile(systemDir(2) + "/applications/zz.Same.desktop", app("Same"));
    writeFile(systemDir(1) + "/applications/aa.Same.desktop", app("same"));
    writeFile(systemDir(2) + "/applications/org.example.Link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=x\n");
    writeFile(systemDir(2) + "/applications/notes.txt", "not an entry");

    AppIndex index;
    // Building the index reads nothing. Until start() it is not ready and finds nothing, although
    // the files are already in place.
    EXPECT_FALSE(index.ready());
    EXPECT_FALSE(index.find("org.example.Editor"));
    ASSERT_TRUE(startAndWait(index));

    // By name regardless of case; the two "Same" keep their ids' order wherever they were found.
    EXPECT_EQ(ids(index.applications()), (QStringList{"vendor-tool", "org.example.Editor", "aa.Same", "zz.Same"}));
    // The id may be given with or without its ".desktop" ending.
    const auto editor = index.find("org.example.Editor.desktop");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->name, "Editor (mine)");
    EXPECT_EQ(editor->path, home() + "/org.example.Editor.desktop");
    // Kept out of lists, still installed.
    const auto helper = index.find("org.example.Helper");
    ASSERT_TRUE(helper);
    EXPECT_TRUE(helper->noDisplay);
    // The user's hidden copy hides the system's entry.
    for (const char* none : {"org.example.Hidden", "org.example.Link", "notes", "org example Editor", ""})
        EXPECT_FALSE(index.contains(none)) << none;
}

TEST(AppIndex, FollowsTheFoldersAsApplicationsComeAndGo) {
    useSystemFolders();
    writeFile(systemDir(1) + "/applications/org.example.Old.desktop", app("Old"));
    QDir(home()).removeRecursively(); // the user's folder appears only later
    AppIndex index;
    ASSERT_TRUE(startAndWait(index));
    EXPECT_EQ(ids(index.applications()), QStringList{"org.example.Old"});

    // The steps build on one another, so their order matters: listed is the whole content expected
    // after this change and those before it. In the fourth step "Brand New" sorts ahead of "Calc",
    // which moves org.example.New in front of kde-calc.
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList listed;
    } steps[] = {
        {"an entry added to a system folder",
         [] { writeFile(systemDir(2) + "/applications/org.example.New.desktop", app("New")); },
         {"org.example.New", "org.example.Old"}},
        {"an entry in a new subfolder",
         [] { writeFile(systemDir(2) + "/applications/kde/calc.desktop", app("Calc")); },
         {"kde-calc", "org.example.New", "org.example.Old"}},
        {"the user's folder made, hiding a system entry",
         [] { writeFile(home() + "/org.example.Old.desktop", app("Old", "Hidden=true\n")); },
         {"kde-calc", "org.example.New"}},
        {"a user's copy renaming an entry",
         [] { writeFile(home() + "/org.example.New.desktop", app("Brand New")); },
         {"org.example.New", "kde-calc"}},
        {"an entry removed",
         [] { QFile::remove(systemDir(2) + "/applications/kde/calc.desktop"); },
         {"org.example.New"}},
    };
    for (const Step& s : steps) {
        s.change();
        // The wait ends as soon as the list is right. A step that fails does not stop the loop,
        // and its message shows the ids held after the time ran out.
        EXPECT_TRUE(waitFor([&] { return ids(index.applications()) == s.listed; }))
            << s.what << ": " << ids(index.applications()).join(',').toStdString();
    }
    EXPECT_EQ(index.find("org.example.New")->name, "Brand New");
}

TEST(AppIndex, SignalsOnlyWhenWhatItHoldsChanged) {
    useSystemFolders();
    writeFile(systemDir(1) + "/applications/org.example.One.desktop", app("One"));
    AppIndex index;
    ASSERT_TRUE(startAndWait(index));
    // Made after the first reading, so the signal of that reading is not part of the count.
    QSignalSpy changed(&index, &AppIndex::changed);
    // A file that is no entry, then a real one: one signal, for the real one.
    writeFile(systemDir(1) + "/applications/readme.txt", "x");
    writeFile(systemDir(1) + "/applications/org.example.Two.desktop", app("Two"));
    // Waits for the content and not for a signal, so that an extra signal caused by the text file
    // shows up in the count below.
    ASSERT_TRUE(waitFor([&] { return index.contains("org.example.Two"); }));
    EXPECT_EQ(changed.count(), 1);
}
