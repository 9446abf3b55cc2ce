/*
 * Starts a private bus, connects by its address and asks whether the bus's own name is registered,
 * which takes an answer from the daemon. Skipped when no bus can start.
 */
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

TEST(PeerPrivateBus, StartsAndAnswers) {
    PrivateBus bus;
    LUMBRA_REQUIRE_PRIVATE_BUS(bus);
    auto conn = QDBusConnection::connectToBus(bus.address(), "lumbra-test");
    ASSERT_TRUE(conn.isConnected());
    EXPECT_TRUE(conn.interface()->isServiceRegistered("org.freedesktop.DBus").value());
    QDBusConnection::disconnectFromBus("lumbra-test");
}
