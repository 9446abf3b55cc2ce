// The battery status item: its drawn icon, its menu as it opens, and one item per switch-on.
#include "monitors/BatteryMenu.h"

#include "monitors/Battery.h"
#include "monitors/BatteryDevices.h"
#include "platform/files/Defaults.h"
#include "platform/session/BlueZ.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the battery status item in two parts: the icon by sampling the alpha of drawn pixels, and
// the menu through a fake item that stands where a tray icon would be. The icon tests give
// positions in points, which this helper scales to pixels, by default two to a point. The menu
// tests share a fixture whose factory counts the items made and alive, and they read the menu's
// lines by emitting the signal that precedes its opening. Accessories are fetched off to the side,
// so a test has to let workers and queued calls finish before it opens the menu again.
int alphaAt(const QImage& image, double xPoints, double yPoints, double scale = 2) {
    return qAlpha(image.pixel(int(xPoints * scale), int(yPoints * scale)));
}

TEST(BatteryMenuIcon, LevelBarAndText) {
    // The full bar is 23 points wide and shrinks in proportion, so 7 % is 1.61 points, with no
    // minimum width.
    EXPECT_DOUBLE_EQ(BatteryMenu::barWidth(7), 23 * 0.07);
    EXPECT_DOUBLE_EQ(BatteryMenu::barWidth(100), 23);
    EXPECT_EQ(BatteryMenu::iconText(100, true), QString::fromUtf8("⚡︎100"));
    EXPECT_EQ(BatteryMenu::iconText(42, false), "42");
    EXPECT_EQ(BatteryMenu::iconText(std::nullopt, false), "");

    const QImage seven = BatteryMenu::icon(7, false, Qt::black);
    // At two pixels to a point this is an icon of 30 by 14 points.
    EXPECT_EQ(seven.size(), QSize(60, 28));
    // The bar starts inside the outline at x 2 and ends near 3.6; the body is empty beyond it.
    EXPECT_GT(alphaAt(seven, 2.8, 6), 40);
    // 35 % of 255 is about 89, so the bounds of 40 and 140 leave room for smoothing but rule out
    // both an empty and a solid bar.
    EXPECT_LT(alphaAt(seven, 2.8, 6), 140) << "the bar is drawn at 35 %";
    EXPECT_EQ(alphaAt(seven, 6, 6), 0);
    const QImage full = BatteryMenu::icon(100, false, Qt::black);
    EXPECT_GT(alphaAt(full, 24, 4), 40);
    // The terminal at the right, the outline at the left.
    EXPECT_GT(alphaAt(full, 28.5, 7), 200);
    EXPECT_GT(alphaAt(full, 0.5, 7), 60);
    // No level: no bar and no digits.
    const QImage none = BatteryMenu::icon(std::nullopt, false, Qt::black);
    for (double x = 2.5; x < 25; x += 0.5) ASSERT_EQ(alphaAt(none, x, 7), 0) << x;
    // In a square for the tray, in the ink given.
    const QImage tray = BatteryMenu::trayImage(50, false, Qt::white);
    EXPECT_EQ(tray.width(), tray.height());
    // rgb() leaves the alpha out, so only the colour of the ink is compared.
    EXPECT_EQ(QColor::fromRgba(tray.pixel(int(28.5 * 2), 30)).rgb(), QColor(Qt::white).rgb());
}

class FakeItem : public BatteryMenu::Item {
public:
    // Holds a reference to the fixture's counter, so the fixture must outlive each item. The
    // destructor takes the count down again, which shows whether the menu has let its item go.
    explicit FakeItem(int& alive) : m_alive(alive) { ++m_alive; }
    ~FakeItem() override { --m_alive; }
    void setImage(const QImage& i) override { image = i; }
    void setToolTip(const QString& t) override { tip = t; }
    QMenu* menu() override { return &m_menu; }
    QImage image;
    QString tip;

private:
    int& m_alive;
    QMenu m_menu;
};

struct Menu : ::testing::Test {
    class Accessories : public BlueZ {
    public:
        std::optional<QList<Device>> devices() const override { return list; }
        QList<Device> list;
    };
    std::shared_ptr<Accessories> bluez = std::make_shared<Accessories>();
    // Must be declared after bluez, as members are built in order and this one is built from it.
    BatteryDevices devices{bluez};
    int alive = 0;
    int made = 0;
    int opened = 0;

    void SetUp() override { registerSettingDefaults(); }
    std::unique_ptr<BatteryMenu> menuOn(Battery& battery) {
        // The menu is given the battery itself, so each test declares the battery first and the
        // menu is destroyed before it.
        auto menu = std::make_unique<BatteryMenu>(battery, devices, Defaults::shared());
        menu->setMakeItem([this]() -> std::unique_ptr<BatteryMenu::Item> {
            ++made;
            return std::make_unique<FakeItem>(alive);
        });
        menu->setOpenSettings([this] { ++opened; });
        return menu;
    }
    static QStringList lines(QMenu* menu) {
        // Qt emits this just before a menu opens, so the entries are brought up to date without a
        // window being shown.
        emit menu->aboutToShow();
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? "—" : a->text() + (a->isEnabled() ? "" : " (off)"));
        return out;
    }
    // Polls; a battery in the files shows once the reading is in.
    static void read(Battery& b, bool expectBattery) {
        b.poll();
        if (expectBattery) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 5000));
            return;
        }
        // Without a battery available() stays false and gives nothing to wait for, so pending work
        // is run to its end instead.
        settleWorkers();
        settleQueued();
    }
};

TEST_F(Menu, OneItemWhileTheSwitchIsOn) {
    Battery battery(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/desktop"));
    auto menu = menuOn(battery);
    menu->sync();
    EXPECT_EQ(made, 0) << "off by default";
    Defaults::shared().set("battery.menuBar", true);
    menu->sync();
    // The second sync finds the item in place and must not make another.
    menu->sync();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(alive, 1);
    Defaults::shared().set("battery.menuBar", false);
    menu->sync();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(menu->item(), nullptr);
    menu->update(); // nothing to draw on
}

TEST_F(Menu, WithoutABatteryItSaysSo) {
    Battery battery(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/desktop"));
    read(battery, false);
    ASSERT_FALSE(battery.available());
    auto menu = menuOn(battery);
    Defaults::shared().set("battery.menuBar", true);
    menu->sync();
    // The cast holds because the factory set in menuOn makes nothing but FakeItem.
    auto* item = static_cast<FakeItem*>(menu->item());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tip, "No battery found");
    EXPECT_FALSE(item->image.isNull());
    EXPECT_EQ(lines(item->menu()), (QStringList{"No battery found (off)", "—", "Battery Settings…"}));
    // The settings entry is the last one, and triggering it must reach the callback that counts
    // openings.
    item->menu()->actions().last()->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(Menu, TheMachineAndItsAccessories) {
    Battery battery(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/discharging"));
    read(battery, true);
    ASSERT_TRUE(battery.available());
    BlueZ::Device buds;
    buds.alias = "Quiet Buds";
    buds.connected = true;
    buds.battery = 15;
    bluez->list = {buds};
    auto menu = menuOn(battery);
    Defaults::shared().set("battery.menuBar", true);
    menu->sync();
    auto* item = static_cast<FakeItem*>(menu->item());
    const QString level = QString::number(battery.percent()) + "%";
    EXPECT_EQ(item->tip, level);
    // The first opening asks for the accessories; the next one lists them.
    EXPECT_EQ(lines(item->menu()), (QStringList{"This Computer — " + level + " (off)", "—", "Battery Settings…"}));
    // The answer to the first opening has to arrive before the second one, or the list would still
    // lack the accessory.
    settleWorkers();
    settleQueued();
    EXPECT_EQ(lines(item->menu()),
              (QStringList{"This Computer — " + level + " (off)", "Quiet Buds — 15% (off)", "—", "Battery Settings…"}));
}

} // namespace
