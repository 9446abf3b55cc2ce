/*
 * Checks that a Defaults object reads absent keys as false, 0 or nullopt, and that registered
 * values are served and contained without counting as stored.
 */
#include "platform/Defaults.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Defaults, AbsentRulesAndRegisteredValues) {
    Defaults d(QString{});
    EXPECT_FALSE(d.boolValue("nope"));
    EXPECT_EQ(d.doubleValue("nope"), 0);
    EXPECT_FALSE(d.string("nope").has_value());
    EXPECT_FALSE(d.contains("nope"));
    d.registerDefaults({{"a", true}, {"b", 2.5}, {"c", QString("x")}});
    EXPECT_TRUE(d.contains("a"));
    EXPECT_FALSE(d.hasStored("a"));
    EXPECT_TRUE(d.boolValue("a"));
    EXPECT_EQ(d.doubleValue("b"), 2.5);
    EXPECT_EQ(d.string("c").value(), "x");
}
