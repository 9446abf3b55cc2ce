#include "core/InputGate.h"
#include "core/Alerts.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/base/PermissionProbe.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/SyntheticKeys.h"
#include "support/ScriptedAlerts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The gap a test sets, as the probe answers it.
struct GapFrom : PermissionProbe::GapCheck {
    explicit GapFrom(const PermissionProbe::InputGap& set) : set(set) {}
    PermissionProbe::InputGap gap() const override { return set; }
    const PermissionProbe::InputGap& set;
};

// The keys posted instead of sending them.
struct PostedKeys : SyntheticKeys::Poster {
    bool post(quint16 key, quint32 flags) override {
        keys.append({key, flags});
        return true;
    }
    QList<QPair<quint16, quint32>> keys;
};

class InputGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No settings program can be found, whatever this machine has installed.
        qputenv("PATH", emptyPath.path().toUtf8());
        PermissionProbe::installGapCheck(&gapCheck);
        SyntheticKeys::install(&poster);
        scripted.otherwise = 1002;
    }
    void TearDown() override {
        PermissionProbe::installGapCheck(nullptr);
        SyntheticKeys::install(nullptr);
    }
    QString hudText() const { return model.hud() && model.hud()->text ? *model.hud()->text : QString(); }

    QTemporaryDir emptyPath;
    ScopedManualClock time;
    NotchModel& model = NotchModel::shared();
    PermissionProbe::InputGap gap = PermissionProbe::InputGap::NotX11;
    GapFrom gapCheck{gap};
    PostedKeys poster;
    QList<QPair<quint16, quint32>>& posted = poster.keys;
    ScriptedAlerts scripted;
    QList<ScriptedAlerts::Asked>& alerts = scripted.asked;
    QList<int>& answers = scripted.answers;
};

using Gap = PermissionProbe::InputGap;
const QString kNeeds = "Needs an X11 session — click for details";

} // namespace

TEST_F(InputGateTest, GateWithGrantPassesQuietly) {
    gap = Gap::None;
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
    gap = Gap::None;
    InputGate::post(KeyCodes::V, KeyCodes::Command);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first(), (QPair<quint16, quint32>{9, KeyCodes::Command}));
}

TEST_F(InputGateTest, TheHUDNamesWhatIsMissing) {
    const QList<QPair<Gap, QString>> cases{
        {Gap::NotX11, kNeeds},
        {Gap::NoXTest, "X server lacks XTEST — click for details"},
        {Gap::NoXInput2, "X server lacks XInput 2 — click for details"},
    };
    for (const auto& [missing, text] : cases) {
        gap = missing;
        EXPECT_FALSE(InputGate::requireAccessibility());
        EXPECT_EQ(hudText(), text);
    }
}

TEST_F(InputGateTest, ClickingTheHUDExplainsTheGapAndOffersOnlyOK) {
    struct Case {
        Gap gap;
        QString title;
        QStringList says;
    };
    // The tests run offscreen: the explanation names that platform.
    const QList<Case> cases{
        {Gap::NotX11, "Lumbra needs an X11 session", {"Qt platform \"offscreen\"", "X11 (Xorg) session"}},
        {Gap::NoXTest, "The X server has no XTEST", {"XTEST extension", "restart the X server"}},
        {Gap::NoXInput2, "The X server has no XInput 2", {"X Input extension", "X server with XInput 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        gap = c.gap;
        alerts.clear();
        InputGate::requireAccessibility();
        ASSERT_TRUE(model.hud() && model.hud()->action);
        model.hud()->action();
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0].title, c.title);
        for (const QString& words : c.says) EXPECT_TRUE(alerts[0].text.contains(words)) << alerts[0].text.toStdString();
        EXPECT_TRUE(alerts[0].text.endsWith("then start Lumbra again."));
        EXPECT_EQ(alerts[0].buttons, QStringList{"OK"});
        // Nothing is opened, reset or watched afterwards.
        EXPECT_EQ(time.clock.pending(), 1) << "only the gate HUD's expiry";
        EXPECT_EQ(hudText(), InputGate::hudText(c.gap));
    }
}

TEST_F(InputGateTest, AWaylandSessionIsNamedAsSuch) {
    const InputGate::Explanation e = InputGate::explain(Gap::NotX11, "wayland-egl");
    EXPECT_EQ(e.title, "Lumbra needs an X11 session");
    EXPECT_TRUE(e.text.startsWith("This is a Wayland session (Qt platform \"wayland-egl\")."));
    EXPECT_TRUE(e.text.contains("log out, choose an X11 (Xorg) session at the login screen"));
}

TEST_F(InputGateTest, NoExplanationSpeaksOfAnotherSystem) {
    const QStringList foreign{
        "macOS", "Mac ", "Accessibility", "password", "Reset", "System Settings", "Applications folder", "turn it on"};
    for (Gap g : {Gap::NotX11, Gap::NoXTest, Gap::NoXInput2}) {
        for (const char* platform : {"wayland", "offscreen", "xcb"}) {
            const InputGate::Explanation e = InputGate::explain(g, platform);
            ASSERT_FALSE(e.text.isEmpty());
            for (const QString& word : foreign) {
                EXPECT_FALSE(e.title.contains(word)) << e.title.toStdString();
                EXPECT_FALSE(e.text.contains(word)) << e.text.toStdString();
                EXPECT_FALSE(InputGate::hudText(g).contains(word)) << InputGate::hudText(g).toStdString();
            }
        }
    }
}

TEST_F(InputGateTest, WithNothingMissingTheDialogStaysAway) {
    gap = Gap::None;
    InputGate::fixAccessibility();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(model.hud());
    EXPECT_EQ(time.clock.pending(), 0);
}
