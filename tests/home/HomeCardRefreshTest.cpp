// The cards that ask their models to refresh do so each time the home tab comes on screen.
#include "agents/AIUsage.h"
#include "agents/AIUsageCard.h"
#include "app/HomeCards.h"
#include "home/HomeTab.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "ui/HomeGrid.h"

#include <gtest/gtest.h>

TEST(HomeCardRefresh, EveryShowingOfTheTabAsksTheUsageMeterAgain) {
    // The settings are shared by the whole process, so they are saved here and put back at the
    // end.
    const QVariantMap stored = Defaults::shared().snapshot();
    registerSettingDefaults();
    registerHomeCards();
    Defaults::shared().set("home.cards", "agents,clock");
    HomeTab tab;
    tab.resize(600, 300);
    ASSERT_EQ(tab.grid()->cells().size(), 2);
    EXPECT_TRUE(qobject_cast<AIUsageCard*>(tab.grid()->cells()[0])) << "the alias shows the usage card";
    AIUsage& ai = AIUsage::shared();
    // The meter is shared as well and may have been asked earlier, so the test counts from this
    // value and not from zero.
    const int before = ai.refreshRequests();
    tab.show();
    EXPECT_EQ(ai.refreshRequests(), before + 1);
    tab.hide();
    tab.show();
    EXPECT_EQ(ai.refreshRequests(), before + 2);
    // The showings may have started a scan, so it is awaited before the settings change back.
    ai.waitForScan();
    Defaults::shared().restore(stored);
}
