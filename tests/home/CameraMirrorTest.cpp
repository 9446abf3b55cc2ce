// The camera mirror offscreen: the mirrored aspect-fill transform, the camera access rule, the
// mirror tab's branches and the camera card's button. No camera is needed (or used) here.
#include "home/CameraCard.h"
#include "home/CameraPreview.h"
#include "home/MirrorTab.h"

#include "app/HomeCards.h"
#include "home/HomeCard.h"
#include "support/TestFiles.h"
#include "ui/IslandButton.h"
#include "ui/Placeholder.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The transform takes a point in frame pixels to a point in the view. It scales by the larger of
// the two side ratios, centres the frame and flips it left to right, so points near the frame's
// edge may land outside the view.
TEST(CameraPreview, MirrorsAndFillsTheView) {
    struct Case {
        const char* name;
        QSize frame;
        QSizeF view;
        QPointF from, to;
    };
    // For the square view the scale is 200 / 720, about 0.278. The left edge lies 640 pixels from
    // the centre, so it lands at 100 + 177.8 = 277.8, well past the right side at 200. In the wide
    // view the scale is 400 / 640 = 0.625, and the top lands at 50 - 150 = -100.
    const Case cases[] = {
        // A 16:9 frame in a square view: the height fills, the sides are cut off evenly.
        {"centre stays", {1280, 720}, {200, 200}, {640, 360}, {100, 100}},
        {"the frame's left edge goes right", {1280, 720}, {200, 200}, {0, 360}, {100 + 640 * 200.0 / 720, 100}},
        {"top stays top", {1280, 720}, {200, 200}, {640, 0}, {100, 0}},
        {"bottom stays bottom", {1280, 720}, {200, 200}, {640, 720}, {100, 200}},
        // A wide view over a 4:3 frame: the width fills, top and bottom are cut off.
        {"wide view: right edge goes left", {640, 480}, {400, 100}, {640, 240}, {0, 50}},
        {"wide view: top is cut", {640, 480}, {400, 100}, {320, 0}, {200, 50 - 240 * 400.0 / 640}},
    };
    for (const Case& c : cases) {
        const QPointF got = CameraPreview::transform(c.frame, c.view).map(c.from);
        // The scales are not round numbers in binary, so the points are compared within a tiny
        // tolerance.
        EXPECT_NEAR(got.x(), c.to.x(), 1e-9) << c.name;
        EXPECT_NEAR(got.y(), c.to.y(), 1e-9) << c.name;
    }
    // An empty frame has no side to divide by, so it must be handled before the scale is worked
    // out.
    EXPECT_TRUE(CameraPreview::transform({}, {100, 100}).isIdentity()) << "no frame yet";
}

// The rule takes whether a device exists and the errno from opening it, 0 for success. Of the
// errors tried, EACCES and EPERM count as a refusal, while a busy or vanished device does not.
TEST(CameraAccess, TheRule) {
    using S = CameraAccess::Status;
    const std::tuple<bool, int, S> cases[] = {
        {false, 0, S::Authorised},                                   // no camera: nothing to refuse
        {true, 0, S::Authorised},                                    // it opened
        {true, EACCES, S::Denied},                                   // the device's group is not ours
        {true, EPERM, S::Denied},      {true, EBUSY, S::Authorised}, // another program has it: not a refusal
        {true, ENOENT, S::Authorised},
    };
    for (const auto& [exists, error, status] : cases) EXPECT_EQ(CameraAccess::fromOpen(exists, error), status) << error;
}

// The folder is passed in, so a temporary one takes the place of /dev and the result does not
// depend on the machine.
TEST(CameraAccess, ReadsTheFirstDevice) {
    QTemporaryDir dev;
    EXPECT_EQ(CameraAccess::status(dev.path()), CameraAccess::Status::Authorised) << "no device";
    // An ordinary empty file can be opened just as a device can, which is all the status asks for.
    writeFile(dev.path() + "/video0", "");
    writeFile(dev.path() + "/videodev", "");
    EXPECT_EQ(CameraAccess::status(dev.path()), CameraAccess::Status::Authorised) << "one that opens";
}

TEST(MirrorTab, Branches) {
    // The tabs' callback writes here by reference, so the list is declared before them and
    // outlives them.
    QStringList opened;
    const auto open = [&opened](const QString& link) { opened << link; };

    // The status is handed to the constructor, so both branches run whatever access this machine
    // gives.
    MirrorTab allowed(CameraAccess::Status::Authorised, open);
    allowed.resize(640, 300);
    allowed.show();
    ASSERT_NE(allowed.preview(), nullptr);
    EXPECT_EQ(allowed.preview()->radius(), 18);
    EXPECT_EQ(allowed.preview()->geometry(), allowed.rect()) << "the preview fills the tab";
    EXPECT_FALSE(allowed.preview()->capturing()) << "no camera here: an empty rounded area";
    EXPECT_EQ(allowed.findChild<Placeholder*>(), nullptr);

    MirrorTab refused(CameraAccess::Status::Denied, open);
    refused.resize(640, 300);
    refused.show();
    // A refused tab makes no preview at all, so callers of preview() must expect null.
    EXPECT_EQ(refused.preview(), nullptr);
    const auto* placeholder = refused.findChild<Placeholder*>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->icon(), "video.slash");
    EXPECT_EQ(placeholder->text(), "Lumbra isn't allowed to use the camera.");
    ASSERT_NE(refused.settingsButton(), nullptr);
    EXPECT_EQ(refused.settingsButton()->text(), "Open Camera Settings");
    // The click goes to the callback above, which records the link where a real one would open it.
    QTest::mouseClick(refused.settingsButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_Camera"});
}

TEST(CameraCard, TheButtonGivesWayToThePreview) {
    registerHomeCards();
    std::unique_ptr<QWidget> made(HomeCard::make("camera", nullptr));
    auto* card = dynamic_cast<CameraCard*>(made.get());
    ASSERT_NE(card, nullptr);
    card->resize(260, 180);
    card->show();
    EXPECT_EQ(card->title(), QString("Camera"));
    EXPECT_EQ(card->icon(), "web.camera");
    EXPECT_FALSE(card->hasAction());
    EXPECT_FALSE(card->on());
    ASSERT_NE(card->button(), nullptr);
    EXPECT_EQ(card->button()->text(), "Show Mirror");
    QTest::mouseClick(card->button(), Qt::LeftButton);
    // An ASSERT, because preview() is used on the next line and is only known to exist once the
    // mirror is on.
    ASSERT_TRUE(card->on());
    EXPECT_EQ(card->preview()->radius(), 8);
    // The preview was added by the click. Its size comes from the layout, which needs a turn of
    // the event loop before the height means anything.
    QApplication::processEvents();
    EXPECT_TRUE(card->preview()->isVisible());
    EXPECT_GT(card->preview()->height(), 40) << "the preview takes the card's room";
    // button() turns null once the mirror is on, so a pointer taken before the click must not be
    // kept.
    EXPECT_EQ(card->button(), nullptr);
}

} // namespace
