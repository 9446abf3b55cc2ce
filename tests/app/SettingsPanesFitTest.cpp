// Every settings pane with the live rows the program lends it, in the window at its default size
// and at its least width: no row reaches past its page or lies outside its parent, and at the
// default width no text is cut (at the least width a long shortcut may give way).
#include "app/SettingsRegistrations.h"
#include "settings/PaneView.h"
#include "settings/SettingsData.h"
#include "settings/SettingsMainWindow.h"
#include "settings/SettingsState.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "support/FitCheck.h"

#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

TEST(SettingsPanesFit, EveryPaneWithItsLiveRowsFitsAtTheDefaultAndTheLeastWidth) {
    registerSettingDefaults();
    registerSettingsWindow();
    SettingsWindow::show(std::nullopt);
    SettingsMainWindow* window = SettingsWindow::window();
    for (const int width : {SettingsView::kMinimumWidth, 700}) {
        window->resize(width, 697);
        for (const Pane& pane : panes()) {
            SettingsState::shared().setPane(pane.id);
            QScrollArea* scroll = SettingsWindow::view()->paneView()->scrollArea();
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return scroll->widget()->width() > 0 && scroll->viewport()->width() > 0 &&
                       SettingsWindow::view()->width() == width;
            }));
            // Rows that fill in their values late lay out again first.
            for (int turn = 0; turn < 3; ++turn) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            const std::string where = pane.id.toStdString() + " at " + std::to_string(width);
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << where;
            const bool least = width == SettingsView::kMinimumWidth;
            for (const QString& fault :
                 FitCheck::faults(scroll->widget(), [least](const QWidget*, const QString&) { return least; }))
                ADD_FAILURE() << where << ": " << fault.toStdString();
        }
    }
}
