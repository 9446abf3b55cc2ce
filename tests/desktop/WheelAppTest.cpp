// The launcher wheel's list: pinned entries first, then running applications, once each, twelve at most.
#include "desktop/WheelApp.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kSelf = 4242; // the process showing the wheel

RunningApps::App runningApp(qint64 pid, const QString& id, const QString& name) {
    RunningApps::App a;
    a.pid = pid;
    a.bundleID = id;
    a.name = name;
    a.iconName = id;
    return a;
}

std::optional<DesktopEntries::Entry> readEntry(const QString& path) {
    if (path.contains("missing")) return std::nullopt;
    DesktopEntries::Entry e;
    e.path = path;
    e.id = path.section('/', -1).chopped(8);
    // Two files that stand for one application.
    if (e.id == "xterm-copy") e.id = "xterm";
    e.name = e.id.toUpper();
    e.icon = e.id + "-icon";
    e.command = {e.id};
    return e;
}

QStringList ids(const QList<WheelApp>& apps) {
    QStringList out;
    for (const WheelApp& a : apps) out << a.id;
    return out;
}

} // namespace

TEST(WheelApp, RunningOnlyStopsAtTwelve) {
    QList<RunningApps::App> running;
    for (int i = 0; i < 13; ++i) running << runningApp(100 + i, QString("app%1").arg(i), QString("App %1").arg(i));
    const QList<WheelApp> apps = WheelApp::load({}, running, readEntry, kSelf);
    ASSERT_EQ(apps.size(), 12);
    EXPECT_EQ(apps.first().id, "app0");
    EXPECT_EQ(apps.last().id, "app11") << "the first twelve, in the window manager's order";
    EXPECT_TRUE(apps.last().running.has_value());
    EXPECT_EQ(apps.first().name, "App 0");
}

TEST(WheelApp, PinnedAndRunningOnceAtThePinnedPlace) {
    const QList<RunningApps::App> running{runningApp(7, "firefox", "Firefox"), runningApp(8, "xterm", "XTerm")};
    const QList<WheelApp> apps = WheelApp::load({"/apps/gedit.desktop", "/apps/xterm.desktop",
                                                 "/apps/xterm-copy.desktop", "/apps/missing.desktop", "/home/u/Tools"},
                                                running, readEntry, kSelf);
    EXPECT_EQ(ids(apps), (QStringList{"gedit", "xterm", "/apps/missing.desktop", "/home/u/Tools", "firefox"}));
    EXPECT_FALSE(apps[0].running.has_value());
    ASSERT_TRUE(apps[1].running.has_value()) << "the pinned entry carries the running dot";
    EXPECT_EQ(apps[1].running->pid, 8);
    EXPECT_EQ(apps[1].name, "XTERM");
    EXPECT_EQ(apps[1].icon, "xterm-icon");
    EXPECT_EQ(apps[2].name, "missing.desktop") << "a vanished entry is named after its file";
    EXPECT_FALSE(apps[2].entry.has_value());
    EXPECT_EQ(apps[3].name, "Tools");
}

// The program showing the wheel is never offered on it, whether it runs unpinned or its own entry
// is pinned: the pinned entry stays (the user chose it) but gets no running dot from us.
TEST(WheelApp, OurOwnProcessIsNeverOffered) {
    const QList<RunningApps::App> running{runningApp(kSelf, "lumbra", "Lumbra"), runningApp(8, "xterm", "XTerm"),
                                          runningApp(kSelf, "lumbra-settings", "Lumbra Settings")};
    struct Case {
        const char* name;
        QStringList pinned;
        QStringList ids;
    } cases[] = {
        {"unpinned", {}, {"xterm"}},
        {"pinned", {"/apps/lumbra.desktop"}, {"lumbra", "xterm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<WheelApp> apps = WheelApp::load(c.pinned, running, readEntry, kSelf);
        EXPECT_EQ(ids(apps), c.ids);
        for (const WheelApp& a : apps)
            if (a.running) EXPECT_NE(a.running->pid, kSelf) << a.id.toStdString();
    }
}
