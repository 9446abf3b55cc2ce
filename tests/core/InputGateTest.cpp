#include "core/Alerts.h"
#include "core/InputGate.h"
#include "core/NotchModel.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/PermissionProbe.h"
#include "platform/SyntheticKeys.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Alert {
    QString title;
    QString text;
    QStringList buttons;
};

class InputGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No settings program can be found, whatever this machine has installed.
        qputenv("PATH", emptyPath.path().toUtf8());
        PermissionProbe::setTrustCheck([this] { return trusted; });
        SyntheticKeys::installPoster([this](quint16 key, quint32 flags) {
            posted.append({key, flags});
            return true;
        });
        Alerts::setResponder([this](const QString& title, const QString& text, const QStringList& buttons) {
            alerts.append({title, text, buttons});
            return answers.isEmpty() ? 1002 : answers.takeFirst();
        });
    }
    void TearDown() override {
        PermissionProbe::setTrustCheck(nullptr);
        SyntheticKeys::installPoster(nullptr);
        Alerts::setResponder(nullptr);
    }
    QString hudText() const { return model.hud() && model.hud()->text ? *model.hud()->text : QString(); }

    QTemporaryDir emptyPath;
    ScopedManualClock time;
    NotchModel& model = NotchModel::shared();
    bool trusted = false;
    QList<QPair<quint16, quint32>> posted;
    QList<Alert> alerts;
    QList<int> answers;
};

const QString kNeeds = "Needs Accessibility — click to turn it on";

} // namespace

TEST_F(InputGateTest, GateWithGrantPassesQuietly) {
    trusted = true;
    model.open(Tab::Home);
    EXPECT_TRUE(InputGate::requireAccessibility());
    EXPECT_TRUE(model.isOpen());
    EXPECT_FALSE(model.hud());
    EXPECT_FALSE(InputGate::askedForAccessibility());
}

TEST_F(InputGateTest, EveryFailedGateClosesAndFlashesForSixSeconds) {
    for (int call = 0; call < 2; ++call) {
        model.open(Tab::Home);
        EXPECT_FALSE(InputGate::requireAccessibility());
        EXPECT_FALSE(model.isOpen()) << "call " << call;
        ASSERT_EQ(hudText(), kNeeds) << "call " << call;
        EXPECT_EQ(model.hud()->tint, QColor(Qt::white));
        EXPECT_FALSE(model.hud()->level);
        EXPECT_TRUE(model.hud()->action);
        EXPECT_TRUE(InputGate::askedForAccessibility());
    }
    time.clock.advance(5.9);
    EXPECT_TRUE(model.hud());
    time.clock.advance(0.2);
    EXPECT_FALSE(model.hud());
}

TEST_F(InputGateTest, PostNeedsTheGrant) {
    InputGate::post(KeyCodes::V, KeyCodes::Command);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(hudText(), kNeeds);
    trusted = true;
    InputGate::post(KeyCodes::V, KeyCodes::Command);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first(), (QPair<quint16, quint32>{9, KeyCodes::Command}));
}

TEST_F(InputGateTest, ClickingTheHUDOpensTheRepairDialog) {
    InputGate::requireAccessibility();
    ASSERT_TRUE(model.hud() && model.hud()->action);
    model.hud()->action();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, "Turn on Accessibility for Lumbra");
    EXPECT_TRUE(alerts[0].text.startsWith("If Lumbra is already on in the Accessibility list"));
    EXPECT_TRUE(alerts[0].text.contains(" no longer applies it.\n\nReset and Ask Again clears"));
    EXPECT_EQ(alerts[0].buttons, (QStringList{"Reset and Ask Again", "Open Settings", "Cancel"}));
}

TEST_F(InputGateTest, OpenSettingsSaysUnavailableThenWatchesForTheGrant) {
    answers = {1001};
    InputGate::fixAccessibility();
    EXPECT_EQ(hudText(), "Not available in this desktop's settings");
    time.clock.advance(10);
    trusted = true;
    time.clock.advance(1);
    EXPECT_EQ(hudText(), "Accessibility is on");
    EXPECT_EQ(model.hud()->tint, NamedColors::color(NamedColor::Green));
    EXPECT_EQ(time.clock.pending(), 1) << "only the HUD's expiry is left: the watch stopped";
    time.clock.advance(2.1);
    EXPECT_FALSE(model.hud());
}

TEST_F(InputGateTest, ResetIsNeverConfirmedSoTheManualStepsFollow) {
    InputGate::requireAccessibility();
    ASSERT_TRUE(InputGate::askedForAccessibility());
    answers = {1000, 1000};
    InputGate::fixAccessibility();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[1].title, "Remove the old Lumbra entry");
    EXPECT_EQ(alerts[1].text, "macOS didn't let Lumbra clear its old entry. In the list that opens:\n\n"
                              "1. Select Lumbra and click −, then enter your Mac password.\n"
                              "2. Click +, choose Lumbra in your Applications folder, and turn it on.");
    EXPECT_EQ(alerts[1].buttons, QStringList{"Open Settings"});
    EXPECT_FALSE(InputGate::askedForAccessibility());
    trusted = true;
    time.clock.advance(1);
    EXPECT_EQ(hudText(), "Accessibility is on");
}

TEST_F(InputGateTest, WatchEndsSilentlyAfterAHundredAndTwentyTries) {
    answers = {1001};
    InputGate::fixAccessibility();
    time.clock.advance(125);
    EXPECT_EQ(time.clock.pending(), 0);
    trusted = true;
    time.clock.advance(5);
    EXPECT_NE(hudText(), "Accessibility is on");
}

TEST_F(InputGateTest, CancelDoesNothing) {
    answers = {1002};
    InputGate::fixAccessibility();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(model.hud());
    EXPECT_EQ(time.clock.pending(), 0);
}
