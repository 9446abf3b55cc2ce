// The global pointer monitor's buttons: which X button numbers are buttons at all, and real presses
// of every kind through XTest on a private X server.
#include "platform/x11/PointerMonitor.h"

#include "platform/x11/X11.h"
#include "support/OffMain.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

TEST(PointerMonitorButtons, EveryButtonButTheWheelsSteps) {
    const struct {
        uint32_t x;
        Qt::MouseButton button;
    } cases[] = {
        {0, Qt::NoButton},   {1, Qt::LeftButton},    {2, Qt::MiddleButton},  {3, Qt::RightButton},
        {4, Qt::NoButton},   {5, Qt::NoButton},      {6, Qt::NoButton},      {7, Qt::NoButton},
        {8, Qt::BackButton}, {9, Qt::ForwardButton}, {10, Qt::ExtraButton3}, {31, Qt::ExtraButton24},
        {32, Qt::NoButton},  {255, Qt::NoButton},
    };
    for (const auto& c : cases) EXPECT_EQ(PointerMonitor::buttonOf(c.x), c.button) << "X button " << c.x;
}

TEST(PeerPointerMonitorX11, SeesEveryButton) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerPointerMonitorX11.DISABLED_SeesEveryButtonInsideX");
}

TEST(PeerPointerMonitorX11, DISABLED_SeesEveryButtonInsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    PointerMonitor monitor;
    QString why;
    ASSERT_TRUE(monitor.start(&why)) << why.toStdString();
    QList<Qt::MouseButton> pressed, released;
    QObject::connect(&monitor, &PointerMonitor::pressed, [&](Qt::MouseButton b, QPointF) { pressed << b; });
    QObject::connect(&monitor, &PointerMonitor::released, [&](Qt::MouseButton b, QPointF) { released << b; });

    // Wheel steps among them, and the last press one of the left: once it is seen, all are.
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "200", "200", "click", "2", "click", "4", "click", "8",
                                            "click", "5", "click", "9", "click", "3", "click", "1"}),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return released.size() >= 5; }, 10000)) << released.size();
    ASSERT_TRUE(settleQueued());
    const QList<Qt::MouseButton> expected{Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton, Qt::RightButton,
                                          Qt::LeftButton};
    EXPECT_EQ(pressed, expected);
    EXPECT_EQ(released, expected);
}
