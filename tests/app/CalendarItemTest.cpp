// The calendar status item as the app wires it: the tray icon's tooltip carries the label, and the
// popup holds the month over the shared calendar model.
#include "app/DesktopWidgetViews.h"
#include "app/MenuBarItem.h"
#include "calendar/Agenda.h"
#include "calendar/CalendarMenu.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/TestFiles.h"
#include "widgets/EventRow.h"
#include "widgets/MonthWidget.h"

#include <QDir>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tray code's item, kept by the test to click it.
class Kept : public CalendarMenu::Item {
public:
    // Holds a plain pointer and never deletes the tray item, which has to outlive this wrapper.
    explicit Kept(TrayLabelItem* tray) : tray(tray) {}
    void setImage(const QImage& image) override { tray->setImage(image); }
    void setTitle(const QString& text) override { tray->setTitle(text); }
    QRect geometry() const override { return tray->geometry(); }
    void setClick(std::function<void()> c) override {
        click = c;
        // The copy above must come first: after the move, c can no longer be relied on to hold the
        // function.
        tray->setClick(std::move(c));
    }
    TrayLabelItem* tray;
    std::function<void()> click;
};

} // namespace

TEST(CalendarTrayItem, TheLabelIsTheTooltip) {
    TrayLabelItem item;
    // The menu's titles may start with a space, which the tooltip drops. An empty title falls back
    // to "Calendar", so the icon never has a blank tooltip.
    const struct {
        QString title;
        QString tip;
    } cases[] = {
        {QString::fromUtf8(" Standup · in 25m"), QString::fromUtf8("Standup · in 25m")},
        {" now", "now"},
        {"", "Calendar"},
    };
    for (const auto& c : cases) {
        item.setTitle(c.title);
        EXPECT_EQ(item.status()->toolTip(), c.tip) << c.title.toStdString();
    }
    EXPECT_TRUE(item.geometry().isEmpty()) << "no tray offscreen";
}

TEST(CalendarTrayItem, ThePopupShowsTheMonthOfTheSharedModel) {
    registerSettingDefaults();
    Agenda& agenda = Agenda::shared();
    // Writes local time without a zone or a trailing Z, which iCalendar reads as floating time.
    // The event therefore starts 25 minutes from now in whatever zone the test runs.
    const auto stamp = [](const QDateTime& t) { return t.toString("yyyyMMdd'T'HHmmss").toLatin1(); };
    const QDateTime start = QDateTime::currentDateTime().addSecs(25 * 60);
    writeFile(QDir(agenda.folder()).filePath("Work.ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nX-WR-CALNAME:Work\r\nBEGIN:VEVENT\r\nUID:s\r\n"
              "SUMMARY:Standup\r\nDTSTART:" +
                  stamp(start) + "\r\nDTEND:" + stamp(start.addSecs(900)) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    agenda.start();
    // Events turn up some time after start(), so the event loop has to run until the file has been
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agenda.events().isEmpty(); }, 5000));

    // Set before sync(), which makes the status item according to this setting.
    Defaults::shared().set("calendar.menuBar", true);
    CalendarMenu menu(agenda, Defaults::shared());
    TrayLabelItem* tray = nullptr;
    Kept* kept = nullptr;
    // Runs when the menu makes its item, and fills in both pointers by reference. The menu owns
    // the wrapper, so kept is valid only as long as the menu holds on to it.
    menu.setMakeItem([&]() -> std::unique_ptr<CalendarMenu::Item> {
        tray = new TrayLabelItem(&menu);
        auto item = std::make_unique<Kept>(tray);
        kept = item.get();
        return item;
    });
    menu.setMakeContent(monthView);
    menu.sync();
    // Proves that sync() made the item and gave it a click handler; the lines below use both.
    ASSERT_TRUE(kept && kept->click);
    // The start is 25 minutes after a moment that has already passed, so a little delay can turn
    // the label to 24m. Both are right.
    EXPECT_TRUE(tray->status()->toolTip() == QString::fromUtf8("Standup · in 25m") ||
                tray->status()->toolTip() == QString::fromUtf8("Standup · in 24m"))
        << tray->status()->toolTip().toStdString();

    // Calls the kept handler directly, since offscreen there is no tray icon to click.
    kept->click();
    ASSERT_TRUE(menu.popup()->isVisible());
    auto* month = qobject_cast<MonthWidget*>(menu.content());
    ASSERT_TRUE(month);
    EXPECT_EQ(month->size(), QSize(364, 382));
    // The calendar file holds a single event, so a second row would mean it was listed twice.
    ASSERT_EQ(month->rows().size(), 1);
    EXPECT_EQ(month->rows()[0]->titleText(), "Standup");
    const QImage shot = menu.popup()->grab().toImage();
    const QString folder = qEnvironmentVariable("LUMBRA_WIDGET_PNGS");
    // Saves the picture for viewing only when the variable names a folder; the test does not
    // depend on it.
    if (!folder.isEmpty()) shot.save(QDir(folder).filePath("calendar-popup.png"));
    // Samples the middle column, 182 of 364, for the dark background. Both sides go through rgb(),
    // so they are rounded to 8 bits alike.
    EXPECT_EQ(QColor(shot.pixel(182, 300)).rgb(), QColor::fromRgbF(0.1f, 0.1f, 0.1f).rgb());
    // The same handler toggles: a second click closes the popup.
    kept->click();
    EXPECT_FALSE(menu.popup()->isVisible());
}
