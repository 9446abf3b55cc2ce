// The Focus tab's rows, the Focus card and the settings pickers, offscreen: one binding shared by
// a row and a picker, what a row and the card show for each state, and what the buttons run.
#include "trackers/FocusCard.h"
#include "trackers/FocusModes.h"
#include "trackers/FocusRow.h"
#include "trackers/FocusTab.h"

#include "core/NamedColor.h"
#include "platform/files/Defaults.h"
#include "platform/session/FocusSource.h"
#include "settings/FocusShortcutRows.h"
#include "settings/PickerControl.h"
#include "settings/RowHeader.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Defaults is one object for the whole process, so state leaks between tests unless SetUp wipes
// it. The picker gets neither the model nor the row. A binding made in one view therefore reaches
// the other through the stored setting, and that is what these tests watch.
struct FocusViews : ::testing::Test {
    Defaults& defaults = Defaults::shared();
    QStringList names{"dnd-toggle", "sleep-toggle"};
    QStringList ran;
    int loads = 0;
    std::unique_ptr<FocusModes> model;

    void SetUp() override {
        // Nothing is kept, and the wipe comes before the model is built, so no binding from an
        // earlier test can show up in a row.
        defaults.clearAllBut({});
        model = std::make_unique<FocusModes>(defaults, nullptr, FocusModes::Flash{});
    }
    FocusShortcuts shortcuts() {
        // The lambdas read the fixture when they are called, not when the row is built. Changing
        // names later therefore changes what an existing row offers, and the fixture has to
        // outlive the views.
        return {[this] { return names; }, [this] { ++loads; }, [this](const QString& n) { ran << n; }, {}};
    }
    // The tests rely on the order of modes(): index 0 is Do Not Disturb, index 1 is sleep.
    FocusModes::Mode dnd() const { return model->modes()[0]; }
    FocusShortcutSource::Mode pickerMode() const { return {FocusModes::key(dnd()), dnd().name, dnd().symbol}; }
};

} // namespace

TEST_F(FocusViews, ARowAndAPickerOfOneModeAgree) {
    FocusRow row(*model, shortcuts(), dnd());
    FocusShortcutPicker picker(pickerMode(), names);
    EXPECT_EQ(row.subtitle(), "Pick the Shortcut that switches it");
    // The row itself is not shown here, so plain isVisible() would be false in both states.
    // isVisibleTo asks whether the button would appear once the row does.
    EXPECT_FALSE(row.switchButton()->isVisibleTo(&row));
    // The subtitle is a pointer that is null while a shortcut is bound, so it is checked before
    // the text is read.
    ASSERT_TRUE(picker.header()->subtitle());
    EXPECT_EQ(picker.header()->subtitle()->text(), "No shortcut — switching this mode needs a Shortcut that sets it");
    EXPECT_EQ(picker.picker()->options(), (QStringList{"None", "dnd-toggle", "sleep-toggle"}));
    EXPECT_EQ(picker.picker()->width(), 180);

    // Only the row is told. The picker has to pick up the new value by itself, and the second half
    // goes the other way, from picker to row.
    row.choose("dnd-toggle");
    EXPECT_EQ(picker.picker()->value(), "dnd-toggle");
    EXPECT_FALSE(picker.header()->subtitle());
    EXPECT_EQ(row.subtitle(), "Runs “dnd-toggle”");
    EXPECT_TRUE(row.switchButton()->isVisibleTo(&row));
    EXPECT_EQ(row.switchButton()->text(), "Turn On");

    picker.picker()->choose("None");
    // An unbound mode reads back as the word "None", not as an empty string.
    EXPECT_EQ(row.binding(), "None");
    EXPECT_FALSE(row.switchButton()->isVisibleTo(&row)) << "choosing None removes the switch";
    EXPECT_EQ(row.subtitle(), "Pick the Shortcut that switches it");
}

TEST_F(FocusViews, TheMenuHasADividerOnlyWithNames) {
    FocusRow row(*model, shortcuts(), dnd());
    // The "-" entry stands for the divider between the names and "None". Without names it has to
    // go too, or the menu would open with a divider.
    EXPECT_EQ(row.menuEntries(), (QStringList{"dnd-toggle", "sleep-toggle", "-", "None"}));
    EXPECT_EQ(row.menuButton()->toolTip(), "Shortcut for Do Not Disturb");
    names.clear();
    EXPECT_EQ(row.menuEntries(), QStringList{"None"});
    // The picker takes its names as a plain argument, so it is built after the list was emptied,
    // while the row above follows through its callback.
    FocusShortcutPicker picker(pickerMode(), names);
    EXPECT_EQ(picker.picker()->options(), QStringList{"None"});
}

TEST_F(FocusViews, RowsAndCardFollowTheActiveMode) {
    const QColor purple = NamedColors::color(NamedColor::Purple);
    FocusRow dndRow(*model, shortcuts(), dnd());
    FocusRow sleepRow(*model, shortcuts(), model->modes()[1]);
    FocusCard card(*model, {});
    // Written straight to the setting after the rows exist. The subtitle "Runs “dnd-toggle”"
    // further down depends on this binding.
    defaults.set("focus.shortcut.dnd", "dnd-toggle");

    // Off is a purple symbol on a faint white circle, and on is a white symbol on a purple circle.
    EXPECT_EQ(dndRow.symbolColor(), purple);
    EXPECT_EQ(dndRow.circleColor(), Look::withOpacity(Qt::white, 0.08));
    EXPECT_EQ(card.headline()->text(), "No Focus on");
    EXPECT_EQ(card.detail()->text(), "Everything comes through");

    model->update(QString(FocusModes::kDoNotDisturb));
    EXPECT_TRUE(dndRow.isOn());
    // While the mode is on, "On" takes the place of the shortcut's name, which returns when the
    // mode goes off.
    EXPECT_EQ(dndRow.subtitle(), "On");
    EXPECT_EQ(dndRow.switchButton()->text(), "Turn Off");
    EXPECT_EQ(dndRow.symbolColor(), QColor(Qt::white));
    EXPECT_EQ(dndRow.circleColor(), purple);
    EXPECT_FALSE(sleepRow.isOn());
    EXPECT_EQ(card.headline()->text(), "Do Not Disturb");
    EXPECT_EQ(card.headline()->symbol(), "moon.fill");
    EXPECT_EQ(card.headline()->color(), purple);
    EXPECT_EQ(card.detail()->text(), "Notifications are being held");

    // An identifier that belongs to neither listed mode switches the earlier one off and lights no
    // row, and the card reads as if no Focus were on.
    model->update(QString("com.example.unlisted"));
    EXPECT_FALSE(dndRow.isOn());
    EXPECT_FALSE(sleepRow.isOn());
    EXPECT_EQ(dndRow.subtitle(), "Runs “dnd-toggle”");
    EXPECT_EQ(card.headline()->text(), "No Focus on");
    EXPECT_EQ(card.detail()->text(), "Everything comes through");
}

TEST_F(FocusViews, TheSwitchRunsTheBoundShortcutEitherWay) {
    FocusRow row(*model, shortcuts(), dnd());
    // Binding comes first, since an unbound row has no visible switch to click.
    row.choose("dnd-toggle");
    row.show();
    QTest::mouseClick(row.switchButton(), Qt::LeftButton);
    // The click only runs the shortcut, and the model turns on through update. The second click
    // thus meets a row that says "Turn Off" and must still run the same name.
    model->update(QString(FocusModes::kDoNotDisturb));
    QTest::mouseClick(row.switchButton(), Qt::LeftButton);
    EXPECT_EQ(ran, (QStringList{"dnd-toggle", "dnd-toggle"}));
}

TEST_F(FocusViews, TheTabListsTheModesAndReloadsWhenShown) {
    QStringList links;
    int opened = 0;
    FocusTab tab(*model, shortcuts(), {[&] { ++opened; }, [&](const QString& l) { links << l; }});
    // A real size lays the buttons out before the clicks, which aim at their centres.
    tab.resize(600, 300);
    ASSERT_EQ(tab.rows().size(), 2);
    tab.show();
    EXPECT_EQ(loads, 1) << "showing the tab lists the Shortcuts again";
    QTest::mouseClick(tab.settingsButton(), Qt::LeftButton);
    QTest::mouseClick(tab.newShortcutButton(), Qt::LeftButton);
    // Two clicks give one link and one call of the other callback, so neither button triggers
    // both.
    EXPECT_EQ(links, QStringList{"x-apple.systempreferences:com.apple.Focus-Settings.extension"});
    EXPECT_EQ(opened, 1);
}

TEST_F(FocusViews, TheSettingsListHasAPickerPerModeAndListsWhenShown) {
    // The settings list knows nothing of FocusModes, so each mode is turned into its key, name and
    // symbol on request.
    FocusShortcutRows rows({[this] {
                                QList<FocusShortcutSource::Mode> out;
                                for (const auto& m : model->modes()) out.append({FocusModes::key(m), m.name, m.symbol});
                                return out;
                            },
                            [this] { return names; },
                            [this] { ++loads; },
                            {}});
    ASSERT_EQ(rows.pickers().size(), 2);
    // Pickers keep the order of the model, and their mode key is the very key the binding is
    // stored under.
    EXPECT_EQ(rows.pickers()[1]->modeKey(), "focus.shortcut.sleep");
    rows.show();
    EXPECT_EQ(loads, 1);
}
