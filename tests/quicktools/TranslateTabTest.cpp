// Linux has no translation service: the tab says so and leaves handed-over text stored.
#include "quicktools/TranslateTab.h"
#include "platform/files/Defaults.h"
#include "ui/Placeholder.h"

#include <gtest/gtest.h>

TEST(TranslateTabView, SaysItIsNotAvailableAndKeepsTheIncomingText) {
    Defaults::shared().set("translate.incoming", "Bonjour");
    TranslateTab tab;
    tab.show();
    const auto* placeholder = tab.findChild<Placeholder*>();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->icon(), "character.bubble.fill");
    EXPECT_EQ(placeholder->text(), "Translate is not available on Linux.");
    EXPECT_EQ(Defaults::shared().string("translate.incoming").value_or(""), "Bonjour");
}
