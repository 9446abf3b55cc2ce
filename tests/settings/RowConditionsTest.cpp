// Rows another setting makes pointless: the Knock pane's motion-sensor rows leave while knocks come
// from a modifier key, and come back with the sensor.
#include "settings/RowConditions.h"
#include "settings/DynamicRows.h"
#include "settings/PaneView.h"
#include "settings/RowView.h"
#include "settings/SectionView.h"
#include "settings/SettingsDivider.h"

#include <gtest/gtest.h>

TEST(RowConditions, TheSensorRowsLeaveInModifierKeyMode) {
    registerSettingDefaults();
    // A plain widget of fixed height takes the meter's place, so the pane has a "knockMeter" row
    // without a detector. It must be registered before the PaneView is built.
    DynamicRows::add("knockMeter", [](QWidget* parent) {
        auto* meter = new QWidget(parent);
        meter->setFixedHeight(60);
        return meter;
    });
    Defaults& store = Defaults::shared();
    const Pane* knock = paneByID("knock");
    ASSERT_NE(knock, nullptr);
    PaneView view(*knock, nullptr, store);
    view.resize(460, 900);
    view.show();
    // Lists the visible rows from top to bottom. isVisibleTo(&view) asks about hiding inside the
    // pane only, and rows in a hidden section are skipped. A row without a title goes by its
    // kind's text, which is how "knockMeter" gets into the list.
    const auto shown = [&] {
        QStringList out;
        for (SectionView* s : view.sections()) {
            if (!s->isVisibleTo(&view)) continue;
            for (RowView* r : s->rows())
                if (r->isVisibleTo(&view)) out << (r->row().title.isEmpty() ? r->row().kind.text : r->row().title);
        }
        return out;
    };
    const QStringList all{"Knock to Control", "Listen For",   "Sensitivity", "Single Knock",
                          "Double Knock",     "Triple Knock", "knockMeter",  "Restore Defaults"};
    struct Case {
        const char* source;
        QStringList rows;
    };
    // The modifier key stands between two sensor sources, so one and the same view must first drop
    // the rows and then bring them back.
    const Case cases[] = {
        {"Chassis", all},
        {"Modifier Key",
         {"Knock to Control", "Listen For", "Single Knock", "Double Knock", "Triple Knock", "Restore Defaults"}},
        {"Trackpad", all},
    };
    for (const Case& c : cases) {
        store.set("knock.source", QString(c.source));
        EXPECT_EQ(shown(), c.rows) << c.source;
    }
    // No divider is left standing for a row that left.
    store.set("knock.source", QString("Modifier Key"));
    int dividers = 0;
    // Each visible divider adds 1, as true converts to 1.
    for (SectionView* s : view.sections())
        for (QWidget* d : s->dividers()) dividers += d->isVisibleTo(&view);
    EXPECT_EQ(dividers, 4);
    // The registry outlives this test, so the plain widget is taken out again.
    DynamicRows::remove("knockMeter");
}
