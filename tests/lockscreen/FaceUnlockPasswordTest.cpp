// Saving the login password: PAM (pam_matrix in a folder of our own) checks it off the main thread,
// gnome-keyring on a private bus keeps it.
#include "lockscreen/FaceUnlock.h"

#include "platform/files/Defaults.h"
#include "platform/session/Keyring.h"
#include "platform/session/LoginPassword.h"
#include "support/KeyringDaemon.h"
#include "support/OffMain.h"
#include "support/PamMatrix.h"
#include "support/PrivateBus.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using Result = FaceUnlock::SaveResult;

namespace {

QString noActivationConfig() { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"); }

std::optional<QString> stored() {
    return offMain([] { return Keyring::get("faceUnlock.password", false); });
}

struct SavedPassword : ::testing::Test {
    PrivateBus bus;
    PamMatrix pam;
    FaceUnlock& face = FaceUnlock::shared();

    void start(bool withKeyring, int delayMs = 0) {
        QString why;
        if (!bus.start(&why, noActivationConfig())) GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (withKeyring && !keyring.start(bus.address(), &why))
            GTEST_SKIP() << "gnome-keyring-daemon did not start: " << why.toStdString();
        if (!pam.start("correct horse", delayMs)) GTEST_SKIP() << "pam_matrix (libpam-wrapper) is not installed";
        LoginPassword::setConfigDir(pam.dir());
    }
    void TearDown() override { LoginPassword::setConfigDir(QString()); }

    // Saves and counts the main thread's timer turns while the check runs.
    Result save(const QString& text, int* turns = nullptr) {
        std::optional<Result> result;
        QTimer ticker;
        int n = 0;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++n; });
        ticker.start(20);
        face.savePassword(text, [&](Result r) { result = r; });
        EXPECT_FALSE(result.has_value()) << "the answer comes later, never inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        if (turns) *turns = n;
        return result.value_or(Result::Unchecked);
    }
    KeyringDaemon keyring;
};

} // namespace

TEST_F(SavedPassword, TheRightOneIsStoredAndReadBackTheWrongOneChangesNothing) {
    start(true);
    ASSERT_TRUE(offMain([] { return Keyring::set("faceUnlock.password", "earlier"); }));
    Defaults& d = Defaults::shared();

    int changes = 0;
    QObject::connect(&face, &FaceUnlock::changed, [&] { ++changes; });
    EXPECT_EQ(save("wrong horse"), Result::Rejected);
    EXPECT_EQ(stored(), QString("earlier")) << "a wrong password leaves the earlier item";
    EXPECT_FALSE(d.boolValue("faceUnlock.hasPassword"));
    EXPECT_EQ(changes, 0);

    EXPECT_EQ(save("correct horse"), Result::Saved);
    EXPECT_EQ(stored(), QString("correct horse"));
    EXPECT_TRUE(d.boolValue("faceUnlock.hasPassword"));
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(FaceUnlock::saveNote(Result::Saved), "Saved in your keyring.");
    EXPECT_EQ(FaceUnlock::saveNote(Result::Rejected), "That isn't your login password.");
}

TEST_F(SavedPassword, TheMainThreadRunsOnWhilePamWaits) {
    start(true, 600);
    int turns = 0;
    EXPECT_EQ(save("wrong horse", &turns), Result::Rejected);
    // 600 ms at one turn per 20 ms: a blocked main thread would have had none.
    EXPECT_GE(turns, 10);
}

TEST_F(SavedPassword, WithoutAKeyringTheRightOneIsNotStored) {
    start(false);
    Defaults& d = Defaults::shared();
    EXPECT_EQ(save("correct horse"), Result::NotStored);
    EXPECT_FALSE(d.boolValue("faceUnlock.hasPassword")) << "nothing was kept, so nothing is claimed";
    EXPECT_EQ(FaceUnlock::saveNote(Result::NotStored), "Your keyring could not save it.");
}

TEST_F(SavedPassword, OnlyAStoredPasswordCountsAsSaved) {
    start(true);
    EXPECT_NE(save(QStringLiteral("wrong horse")), Result::Saved);
    EXPECT_EQ(save(QStringLiteral("correct horse")), Result::Saved);
    EXPECT_EQ(stored(), QString("correct horse"));
}
