// Spaces: the desktops' dictionaries, their names, and the window manager's own desktops.
#include "monitors/Spaces.h"

#include "support/XvfbSession.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Checks how Spaces reads desktop dictionaries: the name and kind of the current Space, the list
// of Spaces, and which display's dictionary is chosen. The first three tests use hand-built data,
// where `space` makes one entry and `displayWith` wraps a list of them with a current one, or let
// Spaces::displays build the data from a Desktops::State. The X11 pair runs in a child session,
// where xdotool switches desktops and the argument-free overloads must follow.
QVariantMap space(qint64 id, int type = 0) { return {{"ManagedSpaceID", id}, {"type", type}}; }

// `current` is a plain QVariant so that a test can also pass a value of the wrong type. With an
// empty identifier the key is left out altogether, which is how a display without one is made.
QVariantMap displayWith(const QVariantList& list, const QVariant& current, const QString& identifier = {}) {
    QVariantMap d{{"Spaces", list}, {"Current Space", current}};
    if (!identifier.isEmpty()) d.insert("Display Identifier", identifier);
    return d;
}

} // namespace

TEST(Spaces, NamesFollowTheDesktopsNumbering) {
    // Three desktops with a full-screen Space between the first and the second.
    const QVariantList list{space(1), space(40, 4), space(2), space(3)};
    // The number counts desktops, not list positions: id 2 is third in the list, but entry 40 has
    // type 4 and is passed over, so it is the second desktop.
    EXPECT_EQ(Spaces::currentName(displayWith(list, space(2))), "Desktop 2");
    EXPECT_EQ(Spaces::currentName(displayWith(list, space(3))), "Desktop 3");
    EXPECT_EQ(Spaces::currentName(displayWith(list, space(40, 4))), "Desktop");
    EXPECT_TRUE(Spaces::currentIsFullScreen(displayWith(list, space(40, 4))));
    EXPECT_FALSE(Spaces::currentIsFullScreen(displayWith(list, space(2))));
    // Entries without a readable type count as desktops.
    EXPECT_EQ(Spaces::currentName(displayWith({QVariantMap{{"ManagedSpaceID", 7}}, space(8)}, space(8))), "Desktop 2");

    // No data at all, or no usable current Space.
    EXPECT_EQ(Spaces::currentName(std::nullopt), "Desktop 1");
    // A current Space that is text, or whose id is text, is not converted: "2" gives the fallback
    // name, not "Desktop 2".
    EXPECT_EQ(Spaces::currentName(displayWith(list, QString("2"))), "Desktop 1");
    EXPECT_EQ(Spaces::currentName(displayWith(list, QVariantMap{{"ManagedSpaceID", "2"}})), "Desktop 1");
    EXPECT_FALSE(Spaces::currentIsFullScreen(std::nullopt));
    EXPECT_TRUE(Spaces::spaces(std::nullopt).isEmpty());
    // One entry that is not a dictionary voids the whole list, including the good entry before it.
    EXPECT_TRUE(Spaces::spaces(displayWith({space(1), QString("junk")}, space(1))).isEmpty());
    EXPECT_EQ(Spaces::spaces(displayWith(list, space(1))).size(), 4);
}

TEST(Spaces, TheDisplayUnderThePointerOrTheFirst) {
    const QList<QVariantMap> displays{
        displayWith({space(1), space(2)}, space(2), "HDMI-1"),
        displayWith({space(5), space(6), space(7)}, space(7), "eDP-1"),
        displayWith({space(9)}, space(9)),
    };
    // Numbering starts afresh on each display: id 7 is the third of 5, 6 and 7.
    EXPECT_EQ(Spaces::currentName(Spaces::display(displays, QString("eDP-1"))), "Desktop 3");
    EXPECT_EQ(Spaces::currentName(Spaces::display(displays, QString("HDMI-1"))), "Desktop 2");
    EXPECT_EQ(Spaces::display(displays, QString("DP-9")), displays[0]) << "no match: the first";
    EXPECT_EQ(Spaces::display(displays, std::nullopt), displays[2]) << "no identifier: the one without";
    EXPECT_FALSE(Spaces::display({}, QString("eDP-1")));
}

TEST(Spaces, DictionariesFromTheWindowManagersDesktops) {
    EXPECT_TRUE(Spaces::displays(std::nullopt, {"eDP-1"}).isEmpty());
    // The state holds the count, the current index from zero and the full-screen flag, so index 1
    // of 4 reads as "Desktop 2".
    const QList<QVariantMap> two = Spaces::displays(Desktops::State{4, 1, false}, {"eDP-1", "HDMI-1"});
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].value("Spaces"), two[1].value("Spaces")) << "desktops are global: every display alike";
    EXPECT_EQ(Spaces::currentName(Spaces::display(two, QString("HDMI-1"))), "Desktop 2");
    EXPECT_EQ(Spaces::spaces(two[1]).size(), 4);

    // An empty list of display names still gives one dictionary, and the full-screen Space adds a
    // fourth entry to the three desktops.
    const QList<QVariantMap> full = Spaces::displays(Desktops::State{3, 0, true}, {});
    ASSERT_EQ(full.size(), 1);
    EXPECT_TRUE(Spaces::currentIsFullScreen(full[0]));
    EXPECT_EQ(Spaces::currentName(full[0]), "Desktop");
    EXPECT_EQ(Spaces::spaces(full[0]).size(), 4) << "the full-screen Space after its desktop";
}

// The DISABLED_ prefix keeps the real test out of a normal run, so this one has to name it for the
// child.
TEST(SpacesX11, TheWindowManagersDesktops) { LUMBRA_RUN_IN_X11_CHILD("SpacesX11.DISABLED_InsideX"); }

TEST(SpacesX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty()) {
        std::printf("LUMBRA-SKIP: xdotool is not installed\n");
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktops::state().has_value(); }, 5000)) << "openbox names its desktops";
    const quint32 count = Desktops::state()->count;
    // The switch to index 1 below needs a second desktop.
    ASSERT_GE(count, 2u);
    // xdotool counts desktops from zero, so "1" is "Desktop 2". The switch reaches this process
    // some time later, hence the wait.
    ASSERT_EQ(QProcess::execute(xdotool, {"set_desktop", "1"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return Spaces::currentName() == QLatin1String("Desktop 2"); }, 5000))
        << Spaces::currentName().toStdString();
    EXPECT_EQ(Spaces::spaces().size(), qsizetype(count));
    EXPECT_FALSE(Spaces::currentIsFullScreen());
    ASSERT_EQ(QProcess::execute(xdotool, {"set_desktop", "0"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return Spaces::currentName() == QLatin1String("Desktop 1"); }, 5000));
}
