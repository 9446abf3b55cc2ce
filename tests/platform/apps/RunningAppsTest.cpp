// The regular running applications: which windows make an entry and in what order, how an
// application is named from its window and its desktop entry, and the facility on a real X server.
#include "platform/apps/RunningApps.h"

#include "platform/x11/X11.h"
#include "support/TestFiles.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <cstdio>

using RunningApps::App;
using RunningApps::Window;

namespace {

QString apps() { return qEnvironmentVariable("XDG_DATA_HOME") + "/applications"; }

// The extra text lands in the same group after the Icon line, so each line in it must end in a
// newline.
QByteArray entry(const char* name, const char* icon, const char* extra = "") {
    return QByteArray("[Desktop Entry]\nType=Application\nExec=true\nName=") + name + "\nIcon=" + icon + "\n" + extra;
}

// By default the window counts for the taskbar and names no machine, which is taken as local. The
// fields used for naming stay empty for the tests to fill in.
Window window(WId id, std::optional<qint64> pid, bool taskbar = true, QString machine = {}) {
    Window w;
    w.id = id;
    w.pid = pid;
    w.taskbar = taskbar;
    w.machine = std::move(machine);
    return w;
}

// The system folders replaced by an empty one, so only the fixture's entries count.
class Folders {
public:
    // m_system is built before this body runs. The user's own folder is left as it is, which is
    // where the tests write their entries.
    Folders() { qputenv("XDG_DATA_DIRS", QFile::encodeName(m_system.path())); }
    ~Folders() { qunsetenv("XDG_DATA_DIRS"); }

private:
    QTemporaryDir m_system;
};

} // namespace

TEST(RunningApps, OneEntryPerLocalProcessWithATaskbarWindow) {
    // Each expected pair is a process id and its windows, top-most first. Entries follow the order
    // in which a process first appears in clients, but windows inside an entry follow the
    // stacking. In the first case the stacking {3, 2, 1} has window 1 on top, so process 10 comes
    // first and holds {1, 3}.
    struct Case {
        const char* what;
        QList<Window> clients;
        QList<WId> stacking; // bottom to top
        QList<std::pair<qint64, QList<WId>>> expected;
    } cases[] = {
        {"windows of one process group, top-most first",
         {window(1, 10), window(2, 20), window(3, 10)},
         {3, 2, 1},
         {{10, {1, 3}}, {20, {2}}}},
        {"order of the first windows, whatever the stacking",
         {window(5, 30), window(6, 40)},
         {5, 6},
         {{30, {5}}, {40, {6}}}},
        {"a window the stacking list lacks goes last", {window(1, 10), window(2, 10)}, {1}, {{10, {1, 2}}}},
        {"no pid, no entry", {window(1, std::nullopt), window(2, 0), window(3, 10)}, {}, {{10, {3}}}},
        {"docks, desktops and skip-taskbar windows do not count",
         {window(1, 10, false), window(2, 20, false), window(3, 20)},
         {},
         {{20, {3}}}},
        {"a pid of another host is no process here",
         {window(1, 10, true, "elsewhere"), window(2, 20, true, "HOST"), window(3, 30, true, "")},
         {},
         {{20, {2}}, {30, {3}}}},
    };
    for (const Case& c : cases) {
        QList<std::pair<qint64, QList<WId>>> got;
        // The last argument is this machine's name. "HOST" equals it without regard to case and an
        // empty machine counts as local, so only "elsewhere" is dropped.
        for (const App& app : RunningApps::group(c.clients, c.stacking, "host")) {
            got.append({app.pid, app.windows});
            // Grouping leaves the name empty, as naming is a separate step that needs the desktop
            // entries.
            EXPECT_TRUE(app.name.isEmpty()) << c.what;
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(RunningApps, NamedByDesktopEntryAliasOrWindowClass) {
    Folders folders;
    const QString youtube = "cinhimbnkkaeohfgghhklpknlkffjgod";
    writeFile(apps() + "/org.example.Editor.desktop", entry("Editor", "editor-icon"));
    writeFile(apps() + "/vendor/tool.desktop", entry("Tool", "/opt/tool/tool.png", "StartupWMClass=ToolWin\n"));
    // The window of a web application carries this crx_ name as its instance, while its class is
    // the browser's. If the class were tried first, the window would be named after
    // google-chrome.desktop below.
    writeFile(apps() + "/chrome-" + youtube + "-Default.desktop",
              entry("YouTube Music", "chrome-yt", QByteArray("StartupWMClass=crx_" + youtube.toLatin1() + "\n")));
    writeFile(apps() + "/google-chrome.desktop",
              entry("Google Chrome", "google-chrome", "StartupWMClass=Google-chrome\n"));
    writeFile(apps() + "/com.spotify.Client.desktop", entry("Spotify", "com.spotify.Client"));
    writeFile(apps() + "/Zoom.desktop", entry("Zoom Workplace", "Zoom"));
    writeFile(apps() + "/hidden.desktop", entry("Hidden App", "hidden", "Hidden=true\n"));

    // The first four strings go in, and bundleID, name and icon must come out. The icon is the
    // text of the entry's Icon line, be it a theme name or a path, and stays empty when no entry
    // was found.
    struct Case {
        const char* what;
        QString gtkID, instance, windowClass, executable;
        std::optional<QString> bundleID;
        QString name, icon;
    } cases[] = {
        {"the entry the toolkit names", "org.example.Editor", "editor", "Editor", "editor", "org.example.Editor",
         "Editor", "editor-icon"},
        {"an entry claiming the class, in a vendor folder", "", "toolwin", "ToolWin", "tool", "vendor-tool", "Tool",
         "/opt/tool/tool.png"},
        {"a web application shares the browser's class", "", "crx_" + youtube, "Google-chrome", "chrome",
         "com.google.Chrome.app." + youtube, "YouTube Music", "chrome-yt"},
        {"the browser itself", "", "google-chrome", "Google-chrome", "chrome", "com.google.Chrome", "Google Chrome",
         "google-chrome"},
        {"an alias finds an entry the window does not name", "", "spotify", "Spotify", "spotify", "com.spotify.client",
         "Spotify", "com.spotify.Client"},
        {"ids match without case", "", "zoom", "zoom", "zoom", "us.zoom.xos", "Zoom Workplace", "Zoom"},
        {"an alias without an entry keeps the class as name", "", "Navigator", "firefox-esr", "firefox-esr",
         "org.mozilla.firefox", "firefox-esr", ""},
        {"unknown: the most specific name passes through", "", "gimp-2.10", "Gimp-2.10", "gimp-2.10", "gimp-2.10",
         "Gimp-2.10", ""},
        {"a hidden entry names nothing", "", "hidden", "Hidden", "hidden", "hidden", "Hidden", ""},
        {"only the executable", "", "", "", "mystery", "mystery", "mystery", ""},
        {"nothing at all", "", "", "", "", std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        Window w = window(1, 10);
        w.gtkID = c.gtkID;
        w.instance = c.instance;
        w.windowClass = c.windowClass;
        // A known alias decides the identifier even where an entry is found: Zoom.desktop gives
        // us.zoom.xos. Without an alias the entry's own id is used, as with vendor-tool. With
        // neither, a name from the window passes through, and the executable serves when the
        // window names nothing.
        const RunningApps::Naming n = RunningApps::name(w, c.executable);
        EXPECT_EQ(n.bundleID, c.bundleID) << c.what;
        EXPECT_EQ(n.name, c.name) << c.what;
        EXPECT_EQ(n.iconName, c.icon) << c.what;
    }
}

TEST(RunningApps, ANewlyInstalledEntryIsSeen) {
    Folders folders;
    QDir().mkpath(apps());
    Window w = window(1, 10);
    w.instance = "newapp";
    w.windowClass = "NewApp";
    // This first lookup happens before the entry exists. If the entries read are kept for later
    // lookups, they are now kept without it, and the second lookup below has to notice that the
    // folder changed.
    EXPECT_EQ(RunningApps::name(w, "newapp").name, "NewApp");
    writeFile(apps() + "/org.example.NewApp.desktop", entry("New App", "new-app", "StartupWMClass=NewApp\n"));
    // The folder's change time a little later, so a coarse clock cannot hide the change.
    const timeval later[2] = {{::time(nullptr) + 5, 0}, {::time(nullptr) + 5, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(apps()).constData(), later), 0);
    const RunningApps::Naming n = RunningApps::name(w, "newapp");
    EXPECT_EQ(n.name, "New App");
    EXPECT_EQ(n.bundleID, "org.example.NewApp");
}

TEST(RunningApps, NothingWithoutX11) {
    // A precondition for the checks below, and the reason why the tests on an X server run in a
    // child process.
    ASSERT_FALSE(X11::available());
    EXPECT_TRUE(RunningApps::list().isEmpty());
    EXPECT_FALSE(RunningApps::withPid(::getpid()));
    EXPECT_FALSE(RunningApps::firstWithBundleID("com.spotify.client"));
    EXPECT_FALSE(RunningApps::frontmost());
    // The braces follow the order of App's fields: process id, bundle identifier, name, icon and
    // windows. Even an App that lists a window cannot be activated here, and the answer is false.
    EXPECT_FALSE(RunningApps::activate(App{::getpid(), std::nullopt, "x", {}, {42}}));
    EXPECT_FALSE(RunningApps::activate(App{}));
}

TEST(RunningApps, AncestryWalksUpToBeforeInit) {
    const QList<qint64> chain = RunningApps::ancestry(::getpid());
    // Guards the two index reads below. It also means that the test needs a parent other than
    // process 1, since the chain leaves that one out and would then hold this process alone.
    ASSERT_GE(chain.size(), 2);
    EXPECT_EQ(chain[0], ::getpid());
    EXPECT_EQ(chain[1], ::getppid());
    EXPECT_FALSE(chain.contains(1));
    // The walk stops before process 1, so starting there, or at 0, gives an empty list.
    EXPECT_TRUE(RunningApps::ancestry(1).isEmpty());
    EXPECT_TRUE(RunningApps::ancestry(0).isEmpty());
}

// --- on a real X server ---

TEST(PeerRunningAppsX11, FindsAndActivatesAnotherProgramsWindow) {
    // The test named here starts with DISABLED_, so an ordinary run passes over it and it runs
    // only when asked for.
    LUMBRA_RUN_IN_X11_CHILD("PeerRunningAppsX11.DISABLED_InsideX");
}

// The other program: this test binary again, showing one plain Qt window until it is ended.
TEST(PeerRunningAppsX11, DISABLED_ClientWindow) {
    // Without this check, a run that includes the disabled tests could sit in the event loop
    // below, waiting for its input to end.
    if (qgetenv("LUMBRA_RUNNING_APPS_CLIENT") != "1") GTEST_SKIP() << "started by the peer test only";
    QWidget w;
    w.setWindowTitle("Probe");
    w.resize(300, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The peer test waits for this word. Standard output that goes to a pipe is held back until
    // its buffer fills, so without the flush the word would stay in this process.
    std::printf("READY\n");
    std::fflush(stdout);
    // Up until the peer test ends it, or its end closes our input.
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char c;
        // read returns 0 once the other end of the pipe is closed and a negative number on an
        // error, and either ends the loop. Bytes that do arrive are thrown away.
        if (::read(STDIN_FILENO, &c, 1) <= 0) loop.quit();
    });
    loop.exec();
}

TEST(PeerRunningAppsX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (!X11::available()) {
        std::printf("LUMBRA-SKIP: %s\n", qPrintable(X11::unavailableReason()));
        return;
    }
    Folders folders;
    // Qt names a window's class after the application name and its instance after the program.
    writeFile(apps() + "/org.example.Probe.desktop", entry("Probe Window", "probe-icon", "StartupWMClass=Lumbra\n"));

    QProcess client;
    // Starts from this process's environment, so that the client finds the same X server, and adds
    // the variable that lets the client test run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMBRA_RUNNING_APPS_CLIENT", "1");
    client.setProcessEnvironment(env);
    // The filter picks the one client test, and the first flag is needed because its name starts
    // with DISABLED_.
    client.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=PeerRunningAppsX11.DISABLED_ClientWindow"});
    ASSERT_TRUE(client.waitForStarted(5000));
    const qint64 pid = client.processId();
    // READY is printed only after the window was exposed, so the client is on the screen from here
    // on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.readAllStandardOutput().contains("READY"); }, 15000));

    std::optional<App> found;
    // The window manager may list the window later than it is shown, hence the wait. The lambda
    // stores each answer as it tests it, so found holds the App that ended the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (found = RunningApps::withPid(pid)).has_value(); }, 5000))
        << "the client's window never showed up in the window manager's list";
    EXPECT_EQ(found->name, "Probe Window");
    // No alias is known for this program, so the identifier is the id of the entry written above.
    EXPECT_EQ(found->bundleID, "org.example.Probe");
    EXPECT_EQ(found->iconName, "probe-icon");
    ASSERT_EQ(found->windows.size(), 1);
    const auto listed = RunningApps::list();
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const App& a) { return a.pid == pid; }));
    const auto byID = RunningApps::firstWithBundleID("org.example.Probe");
    ASSERT_TRUE(byID);
    EXPECT_EQ(byID->pid, pid);

    // A window of our own takes the focus; activating the client brings it back to the front.
    QWidget own;
    own.setWindowTitle("Own");
    own.resize(200, 100);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    // The client has to lose the focus first. Were it still in front, the check after activate
    // would pass without activate having done anything.
    own.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto front = RunningApps::frontmost();
            return front && front->pid == ::getpid();
        },
        5000))
        << "our own window never became active";
    EXPECT_TRUE(RunningApps::activate(*found));
    // The true result alone does not prove that the window manager has acted, so the front window
    // is asked for until it belongs to the client.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto front = RunningApps::frontmost();
            return front && front->pid == pid;
        },
        5000))
        << "the client was not activated";

    // The client gets no chance to close its window. The X server removes the windows of a
    // connection that ends, and the list has to follow.
    client.kill();
    client.waitForFinished(3000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !RunningApps::withPid(pid); }, 5000)) << "an ended program stays listed";
}
