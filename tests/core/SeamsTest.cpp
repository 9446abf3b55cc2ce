// The stand-ins that other subsystems fill in later: they must never report a success they did
// not have, and the little bookkeeping they already do must be right.
#include "clipboard/Clipboard.h"
#include "core/HomeCardCatalog.h"
#include "lockscreen/FaceProbe.h"
#include "lockscreen/FaceUnlock.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/LoginPassword.h"
#include "support/PamMatrix.h"
#include "timer/Countdown.h"

#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

// The probe is built: it reports the camera's absence, or its table when there is one.
TEST(Seams, FaceProbeReportsItsCameraOrItsAbsence) {
    const QString text = FaceProbe::run(0);
    EXPECT_TRUE(text == "no camera" || text.startsWith("t faces enroll prev first yaw,pitch\n")) << text.toStdString();
}

// The check runs against a PAM service of the test's own, never the account running the tests.
TEST(Seams, FacePasswordIsNotStoredUnchecked) {
    PamMatrix pam;
    if (!pam.start("correct horse")) GTEST_SKIP() << "pam_matrix (libpam-wrapper) is not installed";
    LoginPassword::setConfigDir(pam.dir());
    std::optional<FaceUnlock::SaveResult> result;
    FaceUnlock::shared().savePassword("hunter2", [&](FaceUnlock::SaveResult r) { result = r; });
    const bool answered = QTest::qWaitFor([&] { return result.has_value(); }, 15000);
    LoginPassword::setConfigDir(QString());
    ASSERT_TRUE(answered);
    EXPECT_NE(*result, FaceUnlock::SaveResult::Saved);
    EXPECT_FALSE(Defaults::shared().boolValue("faceUnlock.hasPassword"));
}

TEST(Seams, CountdownRunsDownAndStopsAtZero) {
    ScopedManualClock clock;
    Countdown countdown;
    countdown.begin(60);
    EXPECT_TRUE(countdown.running());
    EXPECT_DOUBLE_EQ(countdown.total(), 60);

    clock.clock.advance(20.5);
    countdown.tick();
    EXPECT_DOUBLE_EQ(countdown.remaining(), 39.5);
    EXPECT_TRUE(countdown.running());

    clock.clock.advance(100);
    countdown.tick();
    // At zero a plain timer stops, ready to run again at its length.
    EXPECT_DOUBLE_EQ(countdown.remaining(), 60);
    EXPECT_FALSE(countdown.running());
    EXPECT_FALSE(countdown.paused());

    // A stopped countdown no longer follows the clock.
    countdown.setRemaining(10);
    clock.clock.advance(5);
    countdown.tick();
    EXPECT_DOUBLE_EQ(countdown.remaining(), 10);
}

TEST(Seams, PomodoroBeginsAFocusPhase) {
    ScopedManualClock clock;
    Defaults::shared().set("pomodoro.focus", 25.0);
    Countdown countdown;
    countdown.startPomodoro();
    EXPECT_EQ(countdown.mode(), Countdown::Mode::Focus);
    EXPECT_DOUBLE_EQ(countdown.total(), 1500);
    EXPECT_TRUE(countdown.running());
    clock.clock.advance(60);
    countdown.tick();
    EXPECT_DOUBLE_EQ(countdown.remaining(), 1440);
}

TEST(Seams, ClipboardOrderPutsPinnedFirst) {
    Clip a, b, c, d;
    a.text = "a";
    b.text = "b";
    b.pinned = true;
    c.text = "c";
    d.text = "d";
    d.pinned = true;
    Clipboard clipboard;
    clipboard.setItems({a, b, c, d});
    const QList<Clip> ordered = clipboard.ordered();
    ASSERT_EQ(ordered.size(), 4);
    EXPECT_EQ(ordered[0], b);
    EXPECT_EQ(ordered[1], d);
    EXPECT_EQ(ordered[2], a);
    EXPECT_EQ(ordered[3], c);
}

TEST(Seams, HomeCardCatalogueIsComplete) {
    const auto& catalog = homeCardCatalog();
    ASSERT_EQ(catalog.size(), 40);
    QStringList firstFive;
    QSet<QString> ids;
    for (const HomeCardEntry& entry : catalog) {
        EXPECT_FALSE(entry.icon.isEmpty() || entry.title.isEmpty() || entry.subtitle.isEmpty())
            << entry.id.toStdString();
        ids.insert(entry.id);
        if (firstFive.size() < 5) firstFive << entry.id;
    }
    EXPECT_EQ(ids.size(), 40);
    EXPECT_EQ(firstFive.join(","), "audio,weather,battery,system,network");
    EXPECT_EQ(catalog[5].id, "camera");
    EXPECT_EQ(catalog[39].id, "bluetooth");
}
