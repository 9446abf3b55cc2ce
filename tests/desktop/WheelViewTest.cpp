// The launcher wheel's face: item places, hover and the centre label, clicks on icons only.
#include "desktop/WheelView.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The name is the id in upper case, so a test can tell which of the two the view shows: id "b"
// gives the centre label "B".
WheelApp app(const QString& id) {
    WheelApp a;
    a.id = id;
    a.name = id.toUpper();
    return a;
}
// Each coordinate may differ by up to 1e-9, so rounding in a computed place does not fail a case.
void expectNear(QPointF a, QPointF b) {
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
}
} // namespace

// The view is 340 wide and high, so its middle is (170, 170), and the icons sit 124 from it: 170 -
// 124 = 46 and 170 + 124 = 294. With four items the step is a quarter turn, and since y grows
// downwards index 1 lands at the right, 2 at the bottom and 3 at the left.
TEST(WheelView, ItemsStartAtTheTopAndGoClockwise) {
    expectNear(WheelView::itemCentre(0, 1), QPointF(170, 170 - 124));
    expectNear(WheelView::itemCentre(0, 4), QPointF(170, 46));
    expectNear(WheelView::itemCentre(1, 4), QPointF(294, 170));
    expectNear(WheelView::itemCentre(2, 4), QPointF(170, 294));
    expectNear(WheelView::itemCentre(3, 4), QPointF(46, 170));
    expectNear(WheelView::itemCentre(0, 0), QPointF(170, 46)); // no division by zero
}

TEST(WheelView, HoverNamesTheAppAndOnlyIconsClick) {
    // Four items put "b", index 1, at (294, 170), the point used for the hover and the click
    // below.
    WheelView view({app("a"), app("b"), app("c"), app("d")});
    view.show();
    EXPECT_EQ(view.size(), QSize(340, 340));
    EXPECT_EQ(view.centreText(), "Launcher");
    QSignalSpy clicks(&view, &WheelView::clicked);
    QTest::mouseMove(&view, QPoint(294, 170));
    EXPECT_EQ(view.hovered(), QString("b"));
    EXPECT_EQ(view.centreText(), "B");
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(294, 170));
    // An assert, because the next line takes the first recorded signal and there must be one.
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().first().value<WheelApp>().id, "b");
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(170, 170));
    EXPECT_EQ(clicks.count(), 1) << "the middle is no icon";
    QTest::mouseMove(&view, QPoint(170, 170));
    EXPECT_EQ(view.hovered(), std::nullopt);
}

// Icons from an icon theme of our own: the entry's icon by name or file, else for a running program
// without one the icon named like the program, else none (the initial shows).
TEST(WheelView, FindsAnIconForEveryEntryThatHasOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString apps = dir.filePath("probe/48x48/apps");
    ASSERT_TRUE(QDir().mkpath(apps));
    QFile index(dir.filePath("probe/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Qt reads a theme from the index.theme in its folder, and Directories has to name the folder
    // that holds the images.
    index.write("[Icon Theme]\nName=probe\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    // Closed before the theme is chosen, so that the whole text is on disk when Qt reads it.
    index.close();
    QImage square(48, 48, QImage::Format_ARGB32);
    square.fill(Qt::red);
    for (const char* name : {"editor", "runner"}) ASSERT_TRUE(square.save(apps + "/" + name + ".png"));
    const QString file = dir.filePath("file-icon.png");
    ASSERT_TRUE(square.save(file));
    // The search paths and the theme name belong to the whole process, so both are kept here and
    // put back at the end for the tests that follow.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName("probe");

    RunningApps::App running;
    running.name = "Runner";
    struct Case {
        const char* what;
        QString icon, id, name;
        bool runs, found;
    } cases[] = {
        {"the entry's icon by name", "editor", "org.example.Editor", "Editor", false, true},
        {"the entry's icon as a file", file, "org.example.Files", "Files", false, true},
        {"an entry's missing file", dir.filePath("gone.png"), "gone", "Gone", false, false},
        {"a running program named like its icon", "", "runner", "Runner", true, true},
        {"by its name when its id is a process", "", "pid:42", "Runner", true, true},
        {"a pinned path without an icon", "", "/opt/runner", "runner", false, false},
        {"nothing by that name", "", "nothing", "Nothing", true, false},
    };
    for (const Case& c : cases) {
        WheelApp a;
        a.icon = c.icon;
        a.id = c.id;
        a.name = c.name;
        // Whether the program runs decides the search by name: "Runner" is found while running,
        // yet the pinned "/opt/runner" gets no icon although the theme has one called "runner".
        if (c.runs) a.running = running;
        EXPECT_EQ(!WheelView::iconFor(a).isNull(), c.found) << c.what;
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}
