// The face-unlock setup window offscreen: what is enabled when, what it says, the one window, and
// the preview fed by the engine's own camera.
#include "lockscreen/FaceSetupWindow.h"

#include "core/NotchModel.h"
#include "lockscreen/CameraFeed.h"
#include "lockscreen/FaceUnlock.h"
#include "lockscreen/PrivacyWatcher.h"
#include "platform/base/Clock.h"
#include "platform/camera/FrameSource.h"
#include "platform/files/Defaults.h"
#include "support/OffMain.h"
#include "ui/Look.h"

#include "support/FacePrintSamples.h"
#include "ui/WindowLook.h"
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

using FacePrints::Print;
using Mode = FaceUnlock::Mode;

namespace {

Print makePrint(unsigned seed) { return FacePrintSamples::make(seed); }

Print peaked() { return FacePrintSamples::peaked(); }

const Print kUser = makePrint(1);

// A red camera picture.
struct RedFrame : CameraFrame {
    QImage grey() const override { return picture().convertToFormat(QImage::Format_Grayscale8); }
    QImage picture() const override {
        QImage i(640, 480, QImage::Format_RGB32);
        i.fill(Qt::red);
        return i;
    }
};

struct FakeSource : FrameSource {
    std::function<void(CameraFrameRef)> deliver;
    bool start(std::function<void(CameraFrameRef)> onFrame) override {
        deliver = std::move(onFrame);
        return true;
    }
    void stop() override { deliver = nullptr; }
};

struct FaceSetupTest : ::testing::Test {
    ScopedManualClock time;
    FaceUnlock& face = FaceUnlock::shared();
    FakeSource* source = nullptr;

    void SetUp() override {
        // The stand-in source below is this computer's camera.
        FaceSetup::setCameraCheck([] { return true; });
        face.setFrameSource([this] {
            auto s = std::make_unique<FakeSource>();
            source = s.get();
            return CameraFeed::shared().wrap(std::move(s));
        });
    }
    void TearDown() override {
        face.stopCamera();
        FaceSetup::setCameraCheck({});
    }
    void setPrints(bool on) {
        if (on) {
            ASSERT_TRUE(FacePrints::store(QList<Print>(12, kUser)));
            face.start();
        } else {
            face.remove();
        }
    }
    void setMode(Mode m) {
        if (m == Mode::Idle)
            face.stopCamera();
        else
            face.run(m, 20);
    }
};

} // namespace

TEST_F(FaceSetupTest, WhatIsEnabledFollowsTheUserTheSettingsAndTheEngine) {
    FaceSetupView view(face);
    for (const bool prints : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(setPrints(prints));
        for (const bool hasPassword : {false, true}) {
            Defaults::shared().set("faceUnlock.hasPassword", hasPassword);
            for (const Mode mode : {Mode::Idle, Mode::Enroll, Mode::Test}) {
                setMode(mode);
                for (const bool understood : {false, true}) {
                    view.understood()->setChecked(understood);
                    for (const bool typed : {false, true}) {
                        view.passwordField()->setText(typed ? "secret" : "");
                        SCOPED_TRACE(testing::Message() << "prints " << prints << ", password saved " << hasPassword
                                                        << ", mode " << FaceUnlock::modeName(mode).toStdString()
                                                        << ", understood " << understood << ", typed " << typed);
                        EXPECT_EQ(view.checkAndSave()->isEnabled(), understood && typed);
                        EXPECT_EQ(view.scan()->isEnabled(), understood && mode != Mode::Enroll);
                        EXPECT_EQ(view.scan()->text(), mode == Mode::Enroll ? "Scanning\u2026 0/12" : "Scan My Face");
                        EXPECT_EQ(view.test()->isEnabled(), prints);
                        EXPECT_EQ(view.unlockWithFace()->isEnabled(), hasPassword && prints);
                        EXPECT_EQ(view.passwordField()->placeholderText(),
                                  hasPassword ? "Saved \u2014 enter again to change" : "Password");
                        EXPECT_EQ(view.faceStatus()->isVisibleTo(&view), mode != Mode::Idle);
                        if (mode != Mode::Idle) { EXPECT_TRUE(view.faceStatus()->text().endsWith(" No face")); }
                        EXPECT_FALSE(view.match()->isVisibleTo(&view)) << "no distance yet";
                    }
                }
            }
        }
    }
}

TEST_F(FaceSetupTest, TheScanCountsItsPrintsAndTheTestSaysMatchOrNot) {
    ASSERT_NO_FATAL_FAILURE(setPrints(true));
    FaceSetupView view(face);
    view.understood()->setChecked(true);
    view.scan()->click();
    EXPECT_EQ(face.mode(), Mode::Enroll);
    face.handle(kUser, {QRectF(0.4, 0.3, 0.3, 0.4)});
    face.handle(kUser, {QRectF(0.4, 0.3, 0.3, 0.4)});
    EXPECT_EQ(view.scan()->text(), "Scanning\u2026 2/12");
    EXPECT_FALSE(view.scan()->isEnabled());
    EXPECT_TRUE(view.faceStatus()->text().endsWith(" Face found"));

    view.test()->click();
    EXPECT_EQ(face.mode(), Mode::Test);
    struct Case {
        Print print;
        const char* says;
    };
    const Case cases[] = {{kUser, "\u2713 Match"}, {peaked(), "\u2717 No match"}};
    for (const Case& c : cases) {
        face.handle(c.print, {QRectF(0.4, 0.3, 0.3, 0.4)});
        EXPECT_TRUE(view.match()->isVisibleTo(&view));
        EXPECT_EQ(view.match()->text(), c.says);
    }
    face.handle(std::nullopt, {});
    EXPECT_FALSE(view.match()->isVisibleTo(&view)) << "no print, no verdict";
    EXPECT_TRUE(view.faceStatus()->text().endsWith(" No face"));
}

// The field is emptied at once and the button stays off while the password is checked.
TEST_F(FaceSetupTest, CheckAndSaveEmptiesTheFieldAndWaitsForTheAnswer) {
    FaceSetupView view(face);
    view.understood()->setChecked(true);
    view.passwordField()->setText("not my password");
    ASSERT_TRUE(view.checkAndSave()->isEnabled());
    view.checkAndSave()->click();
    EXPECT_TRUE(view.passwordField()->text().isEmpty());
    EXPECT_TRUE(view.checking());
    EXPECT_FALSE(view.checkAndSave()->isEnabled());
    view.passwordField()->setText("typed meanwhile");
    EXPECT_FALSE(view.checkAndSave()->isEnabled()) << "one check at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.checking(); }, 10000));
    EXPECT_EQ(view.passwordNote()->text(), "That isn't your login password.");
    EXPECT_TRUE(view.passwordNote()->isVisibleTo(&view));
    EXPECT_FALSE(Defaults::shared().boolValue("faceUnlock.hasPassword"));
}

TEST_F(FaceSetupTest, RemovingPutsEverythingBack) {
    ASSERT_NO_FATAL_FAILURE(setPrints(true));
    Defaults::shared().set("faceUnlock.hasPassword", true);
    Defaults::shared().set("faceUnlock.enabled", true);
    FaceSetupView view(face);
    view.passwordNote()->setText("Saved in your keyring.");
    EXPECT_TRUE(view.unlockWithFace()->isChecked());
    EXPECT_TRUE(view.unlockWithFace()->isEnabled());

    view.remove()->click();
    EXPECT_EQ(view.passwordField()->placeholderText(), "Password");
    EXPECT_FALSE(view.unlockWithFace()->isChecked());
    EXPECT_FALSE(view.unlockWithFace()->isEnabled());
    EXPECT_FALSE(view.test()->isEnabled());
    EXPECT_TRUE(view.passwordNote()->text().isEmpty());
    EXPECT_FALSE(Defaults::shared().boolValue("faceUnlock.enabled"));
    EXPECT_TRUE(face.references().isEmpty());
}

TEST_F(FaceSetupTest, TheSwitchStoresItsSetting) {
    ASSERT_NO_FATAL_FAILURE(setPrints(true));
    Defaults::shared().set("faceUnlock.hasPassword", true);
    FaceSetupView view(face);
    for (const bool on : {true, false}) {
        view.unlockWithFace()->click();
        EXPECT_EQ(Defaults::shared().boolValue("faceUnlock.enabled"), on);
        EXPECT_EQ(view.unlockWithFace()->isChecked(), on);
    }
}

TEST_F(FaceSetupTest, ShownTwiceItIsOneWindowInFront) {
    FaceSetup::show();
    QWidget* first = FaceSetup::window();
    ASSERT_NE(first, nullptr);
    first->close();
    FaceSetup::show();
    EXPECT_EQ(FaceSetup::window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Set Up Face Unlock");
    EXPECT_EQ(first->size(), QSize(460, 640));
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) windows += w->windowTitle() == "Set Up Face Unlock";
    EXPECT_EQ(windows, 1);
    // The view's state stays as it was left.
    auto* view = first->findChild<FaceSetupView*>();
    ASSERT_NE(view, nullptr);
    view->understood()->setChecked(true);
    first->close();
    FaceSetup::show();
    EXPECT_TRUE(view->understood()->isChecked());
    first->close();
}

// Closing ends an enrolment or a test, but never the lock screen's unlock run or a watch.
TEST_F(FaceSetupTest, ClosingStopsOnlyTheWindowsOwnRuns) {
    const std::pair<Mode, Mode> cases[] = {
        {Mode::Enroll, Mode::Idle},
        {Mode::Test, Mode::Idle},
        {Mode::Unlock, Mode::Unlock},
        {Mode::Watch, Mode::Watch},
    };
    for (const auto& [running, after] : cases) {
        SCOPED_TRACE(FaceUnlock::modeName(running).toStdString());
        FaceSetup::show();
        if (running == Mode::Unlock)
            face.beginUnlock("pw", 60);
        else
            face.run(running, 20);
        FaceSetup::window()->close();
        EXPECT_EQ(face.mode(), after);
        face.endUnlock();
        face.stopCamera();
    }
}

TEST_F(FaceSetupTest, PrivacyModeWithoutAFaceOpensTheWindow) {
    NotchModel::shared().setHUD(std::nullopt);
    FaceUnlock::shared().togglePrivacy();
    EXPECT_FALSE(FaceUnlock::shared().privacy());
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Needs Face Unlock");
    ASSERT_NE(FaceSetup::window(), nullptr);
    EXPECT_TRUE(FaceSetup::window()->isVisible());
    FaceSetup::window()->close();
}

// The preview takes the engine's frames only while it is on screen and a run is active.
TEST_F(FaceSetupTest, ThePreviewPaintsTheEnginesFramesWhileShown) {
    QWidget window;
    window.resize(460, 400);
    auto* preview = new FaceCameraPreview(face, &window);
    preview->resize(420, 230);
    face.run(Mode::Test, 20);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(preview->viewing()) << "not yet on screen";

    window.show();
    EXPECT_TRUE(preview->viewing());
    source->deliver(std::make_shared<RedFrame>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->picture().isNull(); }, 5000));
    EXPECT_EQ(preview->picture().pixelColor(preview->picture().rect().center()), QColor(Qt::red));
    const QImage drawn = preview->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.rect().center()), QColor(Qt::red));
    EXPECT_NE(drawn.pixelColor(0, 0), QColor(Qt::red)) << "the corners are rounded off";

    face.stopCamera();
    EXPECT_TRUE(preview->picture().isNull()) << "no run, no picture";

    window.hide();
    EXPECT_FALSE(preview->viewing());
    face.run(Mode::Test, 20);
    source->deliver(std::make_shared<RedFrame>());
    ASSERT_TRUE(settleQueued());
    EXPECT_TRUE(preview->picture().isNull());
}

TEST_F(FaceSetupTest, EverythingFitsTheWindowWithNothingOverlapping) {
    FaceSetup::show();
    QWidget* window = FaceSetup::window();
    auto* view = window->findChild<FaceSetupView*>();
    ASSERT_NE(view, nullptr);
    window->layout()->activate();
    EXPECT_EQ(view->width(), FaceSetupView::kWidth);
    EXPECT_EQ(view->preview()->height(), 230);
    const auto bottomOf = [view](QWidget* w) { return w->mapTo(view, QPoint(0, w->height())).y(); };
    const auto topOf = [view](QWidget* w) { return w->mapTo(view, QPoint(0, 0)).y(); };
    for (QGroupBox* box : view->findChildren<QGroupBox*>())
        EXPECT_GE(box->height(), box->heightForWidth(box->width())) << box->title().toStdString() << " is squeezed";
    EXPECT_GE(topOf(view->scan()) - bottomOf(view->preview()), 8) << "the box's own spacing";
    EXPECT_LE(bottomOf(view->scan()), topOf(view->unlockWithFace()));
    EXPECT_LE(bottomOf(view->remove()), window->height());
    EXPECT_EQ(view->checkAndSave()->text(), "Check && Save") << "shown as \"Check & Save\"";
    window->close();
}

// The watch's frames go to the watch, not the engine: the label follows the watch's own.
TEST_F(FaceSetupTest, WhilePrivacyModeWatchesTheLabelFollowsTheWatch) {
    ASSERT_NO_FATAL_FAILURE(setPrints(true));
    PrivacyWatcher& watcher = PrivacyWatcher::shared();
    FaceSetupView view(face);
    watcher.toggle();
    ASSERT_EQ(face.mode(), Mode::Watch);
    const QRectF seat(0.4, 0.3, 0.3, 0.4);
    struct Step {
        std::optional<Print> print;
        const char* says;
    };
    const Step steps[] = {{kUser, " Face found"}, {std::nullopt, " No face"}, {kUser, " Face found"}};
    for (const Step& s : steps) {
        watcher.watched(s.print, {seat});
        EXPECT_TRUE(view.faceStatus()->text().endsWith(s.says)) << s.says;
    }
    watcher.toggle();
    EXPECT_FALSE(view.faceStatus()->isVisibleTo(&view));
}

TEST_F(FaceSetupTest, TheWindowsPreviewShowsTheScan) {
    FaceSetup::show();
    auto* view = FaceSetup::window()->findChild<FaceSetupView*>();
    ASSERT_NE(view, nullptr);
    view->understood()->setChecked(true);
    view->scan()->click();
    ASSERT_NE(source, nullptr);
    source->deliver(std::make_shared<RedFrame>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->preview()->picture().isNull(); }, 5000));
    const QImage drawn = view->preview()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.rect().center()), QColor(Qt::red));
    FaceSetup::window()->close();
    EXPECT_EQ(face.mode(), Mode::Idle) << "closing ends the scan";
    EXPECT_FALSE(view->preview()->viewing());
}

// The window wears our windows' dark look, and its preview says "No camera" on a computer without
// one, with the scan and the test off; a camera that comes later turns them back on.
TEST_F(FaceSetupTest, TheWindowIsDarkAndSaysNoCameraWhereThereIsNone) {
    bool camera = false;
    FaceSetup::setCameraCheck([&] { return camera; });
    setPrints(true);
    FaceSetup::show();
    QWidget* window = FaceSetup::window();
    auto* view = window->findChild<FaceSetupView*>();
    ASSERT_NE(view, nullptr);
    view->understood()->setChecked(true);
    window->layout()->activate();

    const QImage shot = window->grab().toImage();
    const QColor background = shot.pixelColor(4, shot.height() - 4);
    EXPECT_EQ(background.rgb(), WindowLook::background().rgb()) << background.name().toStdString();
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(view)) continue;
        EXPECT_GT(label->palette().color(QPalette::WindowText).lightnessF(), 0.5) << label->text().toStdString();
    }

    FaceCameraPreview* preview = view->preview();
    EXPECT_EQ(preview->emptyText(), "No camera");
    EXPECT_FALSE(view->scan()->isEnabled());
    EXPECT_FALSE(view->test()->isEnabled());
    // The words are drawn in the middle of the black box, and nothing else is.
    const QImage box = preview->grab().toImage();
    const QRect middle(box.width() / 2 - 60, box.height() / 2 - 12, 120, 24);
    int lit = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) lit += box.pixelColor(x, y).lightness() > 60;
    EXPECT_GT(lit, 20) << "no text in the preview";
    EXPECT_EQ(box.pixelColor(20, 20), QColor(Qt::black));

    window->close();
    camera = true;
    FaceSetup::show();
    EXPECT_EQ(preview->emptyText(), "");
    EXPECT_TRUE(view->scan()->isEnabled());
    EXPECT_TRUE(view->test()->isEnabled());
    window->close();
    setPrints(false);
}
