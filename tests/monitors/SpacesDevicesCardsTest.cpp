// The home grid's Spaces and Devices cards over stand-in sources.
#include "monitors/Devices.h"
#include "monitors/DevicesCard.h"
#include "monitors/SpacesCard.h"
#include "platform/session/BlueZ.h"
#include "platform/x11/Desktops.h"
#include "support/XvfbSession.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>

// An empty name falls back to "Desktop 1", and a count below one is shown as 1, since there is at
// least the desktop one is looking at. The rows with 0 and -1 go through that lower bound.
TEST(SpacesCard, NameAndAtLeastOneDesktopReadWhenShown) {
    const struct {
        const char* name;
        int count;
        const char* nameText;
        const char* countText;
    } cases[] = {
        {"Desktop 1", 4, "Desktop 1", "4 on this display"}, {"Desktop 2", 1, "Desktop 2", "1 on this display"},
        {"Desktop", 3, "Desktop", "3 on this display"},     {"Desktop 1", 0, "Desktop 1", "1 on this display"},
        {"", -1, "Desktop 1", "1 on this display"},
    };
    for (const auto& c : cases) {
        // The texts are checked without showing the card, so it has to read its source once while
        // it is built.
        SpacesCard card(SpacesCard::Source{[&c] { return QString::fromLatin1(c.name); }, [&c] { return c.count; }});
        EXPECT_EQ(card.nameText(), c.nameText) << c.name << " " << c.count;
        EXPECT_EQ(card.countText(), c.countText) << c.name << " " << c.count;
    }
    // Both functions are unset here, and the card must not call them.
    SpacesCard empty(SpacesCard::Source{});
    EXPECT_EQ(empty.countText(), "1 on this display") << "without any source";
    EXPECT_FALSE(empty.hasAction());

    QString name = "Desktop 1";
    // The lambda holds the variable by reference, so assigning to it changes what the source would
    // answer if asked again.
    SpacesCard card(SpacesCard::Source{[&name] { return name; }, [] { return 4; }});
    name = "Desktop 3";
    EXPECT_EQ(card.nameText(), "Desktop 1") << "follows nothing on its own";
    card.show();
    EXPECT_EQ(card.nameText(), "Desktop 3") << "read again when it comes on screen";
}

// Runs the test below in a child process with an X server. Its DISABLED_ prefix keeps it out of an
// ordinary run, where it would have no such display.
TEST(SpacesCardX11, ReadsTheWindowManagersDesktops) { LUMBRA_RUN_IN_X11_CHILD("SpacesCardX11.DISABLED_InsideX"); }

TEST(SpacesCardX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty()) {
        // Without xdotool the test cannot switch desktops, so the child prints this marker and
        // returns without a failure.
        std::printf("LUMBRA-SKIP: xdotool is not installed\n");
        return;
    }
    // The window manager needs a moment to publish its desktops. The state is dereferenced right
    // after this, so the test must stop if it never comes.
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktops::state().has_value(); }, 5000)) << "openbox names its desktops";
    const quint32 count = Desktops::state()->count;
    // Without a source of its own the card reads the real desktops.
    SpacesCard card;
    EXPECT_EQ(card.nameText(), "Desktop 1");
    EXPECT_EQ(card.countText(), QString::number(count) + " on this display");
    // xdotool counts desktops from 0, so 1 is the one shown as "Desktop 2".
    ASSERT_EQ(QProcess::execute(xdotool, {"set_desktop", "1"}), 0);
    // The card reads once when shown, so the switch must have arrived before that.
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktops::state() && Desktops::state()->current == 1; }, 5000));
    card.show();
    EXPECT_EQ(card.nameText(), "Desktop 2") << "read again on screen";
    // Goes back to the first desktop, where the test began.
    ASSERT_EQ(QProcess::execute(xdotool, {"set_desktop", "0"}), 0);
}

namespace {

// A Bluetooth daemon that knows a fixed list and counts how often it was asked.
class ListedBlueZ : public BlueZ {
public:
    explicit ListedBlueZ(QList<Device> devices) : m_devices(std::move(devices)) {}
    std::optional<QList<Device>> devices() const override {
        // Mutable because devices() is const, and atomic so that it can be counted on one thread
        // while the test reads it on another.
        ++asked;
        return m_devices;
    }
    mutable std::atomic<int> asked{0};

private:
    QList<Device> m_devices;
};

// A paired device whose path is made from its name, so different names give different devices.
// Only the connected flag decides whether the card should list it.
BlueZ::Device device(const QString& name, bool connected) {
    BlueZ::Device d;
    d.path = "/org/bluez/hci0/dev_" + name;
    d.name = d.alias = name;
    d.paired = true;
    d.connected = connected;
    return d;
}

} // namespace

TEST(DevicesCard, NothingConnectedOrEveryConnectedDevice) {
    const QStringList five{"Keyboard", "Mouse", "Headphones", "Speaker", "Watch"};
    const struct {
        const char* what;
        QList<BlueZ::Device> devices;
        QStringList lines;
    } cases[] = {
        {"none", {}, {"Nothing connected"}},
        {"paired, not connected", {device("Pad", false)}, {"Nothing connected"}},
        {"five",
         {device("Keyboard", true), device("Mouse", true), device("Pad", false), device("Headphones", true),
          device("Speaker", true), device("Watch", true)},
         five},
    };
    for (const auto& c : cases) {
        // Shared with Devices, so the test can still read the count.
        auto bluez = std::make_shared<ListedBlueZ>(c.devices);
        Devices devices(bluez);
        // The card is given devices by reference, and is declared after it so that it goes first.
        DevicesCard card(devices);
        EXPECT_EQ(card.title(), QString("Devices"));
        EXPECT_EQ(card.lines(), QStringList{"Nothing connected"}) << c.what << ": before the first answer";
        // Building the card must not ask the daemon; only showing it does.
        EXPECT_EQ(bluez->asked, 0) << c.what;
        card.resize(260, 400);
        card.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bluez->asked == 1; }, 5000)) << c.what << ": showing asks";
        // A wait of its own, because being asked comes before the answer has reached the card.
        EXPECT_TRUE(QTest::qWaitFor([&] { return card.lines() == c.lines; }, 5000))
            << c.what << ": " << qPrintable(card.lines().join(", "));
        // A child added to a parent already on screen starts hidden in Qt, so lines made after the
        // answer could have the right text and still not be seen.
        for (QWidget* w : card.findChildren<QWidget*>()) EXPECT_TRUE(w->isVisible()) << c.what;
    }
}
