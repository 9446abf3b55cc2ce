// The screen tools on a real X server: the colour picker's click and Escape through XTest, a QR
// code read off a window, and a scrolling screenshot of a long scroll area turned by real wheel
// clicks. The X11 half runs in a child on the xcb platform.
#include "core/NotchModel.h"
#include "island/ColorSampler.h"
#include "platform/engines/Barcodes.h"
#include "platform/x11/Pasteboard.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"
#include "settings/SettingsData.h"
#include "support/XvfbSession.h"
#include "tools/ColorPicker.h"
#include "tools/QRScan.h"
#include "tools/ScrollShot.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

// The parent starts the DISABLED_ test at the end as a child on its own X server; the prefix keeps
// an ordinary run from picking that test up. Inside the child, three scenarios run in turn and
// share the pasteboard and the island's HUD, so a scenario that waits for a HUD to appear must
// clear the old one first. Pictures to be read come from a second X connection, input goes through
// XTest, and results are read back from the pasteboard, the HUD or the shelved file.
TEST(PeerScreenToolsX11, PickScanAndScroll) { LUMBRA_RUN_IN_X11_CHILD("PeerScreenToolsX11.DISABLED_InsideX"); }

namespace {

// The pointer and keyboard as the user's hand would move them.
struct Hand {
    xcb_connection_t* c = X11::connection();
    xcb_window_t root = X11::rootWindow();
    void moveTo(QPoint p) {
        // Detail 0 makes the motion absolute, so the point is in root window coordinates.
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(p.x()), int16_t(p.y()), 0);
        // xcb only queues requests; without the flush the event could sit in the client's buffer
        // while the test waits for its effect.
        xcb_flush(c);
    }
    void click() {
        // Button events carry no position: the click lands wherever the last moveTo() left the
        // pointer.
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(c);
    }
    void key(quint32 keysym) {
        // XTest takes keycodes, so the keysym is looked up in the current keyboard map. No
        // modifier is held, so this suits only keysyms that need none, such as Escape.
        const quint8 code = X11Keyboard::keycodeFor(keysym);
        xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(c);
    }
};

// Another program's window showing a fixed picture: its own connection, so hiding our windows
// for a grab leaves it on screen.
class ForeignPicture {
public:
    ForeignPicture(const QImage& picture, QPoint at) : c(xcb_connect(nullptr, nullptr)) {
        // xcb_connect() never returns null, so failure shows only here. `window` then stays 0,
        // shown() answers false, and the destructor still has to release the connection object.
        if (xcb_connection_has_error(c)) return;
        xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        // RGB32 rows are width * 4 bytes with no padding, which is the Z pixmap layout of a server
        // that keeps its root depth in 32 bits per pixel.
        const QImage image = picture.convertToFormat(QImage::Format_RGB32);
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, s->root_depth, pixmap, s->root, uint16_t(image.width()), uint16_t(image.height()));
        const xcb_gcontext_t gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, pixmap, 0, nullptr);
        // A few rows at a time keeps each request small.
        for (int y = 0; y < image.height(); y += 32) {
            // The last band may be shorter: 200 rows go as six bands of 32 and one of 8.
            const int rows = std::min(32, image.height() - y);
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(image.width()), uint16_t(rows), 0,
                          int16_t(y), 0, s->root_depth, uint32_t(image.bytesPerLine() * rows), image.constScanLine(y));
        }
        window = xcb_generate_id(c);
        // Values must stand in the order of their mask bits: the background pixmap first, then
        // override-redirect. With the picture as background the server paints it without any
        // expose handling here, and override-redirect keeps a window manager from moving or
        // framing the window.
        const uint32_t values[] = {pixmap, 1};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, s->root, int16_t(at.x()), int16_t(at.y()),
                          uint16_t(image.width()), uint16_t(image.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c, window);
        xcb_flush(c);
    }
    // Closing the connection makes the server destroy the window, pixmap and graphics context, so
    // the picture leaves the screen when its scenario returns.
    ~ForeignPicture() { xcb_disconnect(c); }
    bool shown() {
        if (!window) return false;
        return QTest::qWaitFor(
            [this] {
                // The reply is null when the request fails, which counts as not shown yet; free()
                // accepts null.
                auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
                const bool is = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
                std::free(a);
                return is;
            },
            10000);
    }

private:
    xcb_connection_t* c;
    xcb_window_t window = 0;
};

// Finds the picker's overlay by its cross cursor on a visible top-level widget. A ForeignPicture
// is no QWidget and cannot be mistaken for it.
bool overlayShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->cursor().shape() == Qt::CrossCursor) return true;
    return false;
}

void colourPicker(Hand& hand) {
    QImage orange(300, 200, QImage::Format_RGB32);
    orange.fill(QColor(255, 127, 0));
    ForeignPicture window(orange, {100, 100});
    ASSERT_TRUE(window.shown());
    ColorPicker::setSampler(&ColorSampler::show);
    NotchModel& island = NotchModel::shared();

    ColorPicker::pick();
    ASSERT_TRUE(QTest::qWaitFor(overlayShown, 10000));
    // The picture covers x 100 to 399 and y 100 to 299, so this is well inside it. The overlay has
    // to be up first, or the click would go to the window below.
    hand.moveTo({250, 200});
    hand.click();
    ASSERT_TRUE(QTest::qWaitFor([] { return Pasteboard::text() == "#FF7F00"; }, 10000))
        << Pasteboard::text().toStdString();
    ASSERT_TRUE(island.hud());
    EXPECT_EQ(island.hud()->text, "#FF7F00 copied");
    EXPECT_EQ(island.hud()->tint, QColor(255, 127, 0));

    // Escape cancels: nothing copied, nothing said.
    Pasteboard::copyText("kept");
    // Drops the first pick's message, so a HUD found at the end can only come from the cancelled
    // pick.
    island.setHUD(std::nullopt);
    ColorPicker::pick();
    ASSERT_TRUE(QTest::qWaitFor(overlayShown, 10000));
    hand.key(0xff1b); // Escape
    ASSERT_TRUE(QTest::qWaitFor([] { return !overlayShown(); }, 10000));
    // One more turn of the event loop lets a copy or message queued as the overlay closed show
    // itself before the checks.
    QTest::qWait(0);
    EXPECT_EQ(Pasteboard::text(), "kept");
    EXPECT_FALSE(island.hud());
}

void qrScan() {
    ForeignPicture window(Barcodes::qr("https://example.org", 8, 40), {400, 300});
    ASSERT_TRUE(window.shown());
    NotchModel& island = NotchModel::shared();
    // The wait below ends at the first HUD of any kind, so none may be left from before.
    island.setHUD(std::nullopt);
    QRScan::scan();
    ASSERT_TRUE(QTest::qWaitFor([&island] { return island.hud().has_value(); }, 10000));
    EXPECT_EQ(island.hud()->text, "Link copied · click to open");
    EXPECT_EQ(Pasteboard::text(), "https://example.org");
}

void scrollingScreenshot() {
    // A long page of coloured noise in a scroll area.
    QImage content(360, 3000, QImage::Format_RGB32);
    // A fixed seed gives the same page on each run, and noise leaves no repeated rows that could
    // make the stitching ambiguous.
    QRandomGenerator random(5);
    for (int y = 0; y < content.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(content.scanLine(y));
        for (int x = 0; x < content.width(); ++x) line[x] = 0xff000000u | random.bounded(0x1000000u);
    }
    QScrollArea area;
    // Bypassing the window manager keeps the geometry set below exactly as asked.
    area.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(content));
    label->setFixedSize(content.size());
    area.setWidget(label);
    // The scroll bar's width is added so that the viewport keeps the page's full 360 columns. With
    // 400 of 3000 rows visible, the bar's maximum is 2600.
    area.setGeometry(200, 150, 360 + area.verticalScrollBar()->sizeHint().width(), 400);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Leaves out the scroll bar, whose handle moves between grabs and is not part of the page.
    const QRect viewport(area.viewport()->mapToGlobal(QPoint(0, 0)), QSize(360, area.viewport()->height()));

    QStringList shelved;
    // The hook holds a reference to the local `shelved`, which is why the hooks are cleared before
    // this function returns.
    ScrollShot::setHooks({{}, {}, [&shelved](const QString& path) { shelved << path; }});
    ScrollShot::run(viewport);
    ASSERT_TRUE(QTest::qWaitFor([&shelved] { return !shelved.isEmpty(); }, 60000));
    // The loaded file may have another pixel format, and images of different formats never compare
    // equal.
    const QImage tall = QImage(shelved.first()).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(tall.isNull());
    EXPECT_EQ(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum()) << "it scrolled to the end";
    // Exactly 3000 rows rules out a net loss or surplus at the seams; the comparison after it
    // checks their content and order.
    ASSERT_EQ(tall.size(), content.size());
    EXPECT_TRUE(tall == content) << "the stitched rows are the page's rows";
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Scrolling screenshot on Shelf");
    ScrollShot::setHooks({});
}

} // namespace

TEST(PeerScreenToolsX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    ASSERT_TRUE(X11::available()) << X11::unavailableReason().toStdString();
    // Hand can do nothing without XTest, so the test ends here with a skip line instead of a
    // failure.
    if (!X11Keyboard::hasXTest()) {
        std::printf("LUMBRA-SKIP: the X server lacks XTest\n");
        return;
    }
    registerSettingDefaults();
    Hand hand;
    {
        // A failed ASSERT inside a scenario returns only from that function, so the later
        // scenarios still run. The trace names the one that failed, and the block ends it before
        // the next.
        SCOPED_TRACE("colour picker");
        colourPicker(hand);
    }
    {
        SCOPED_TRACE("QR scan");
        qrScan();
    }
    {
        SCOPED_TRACE("scrolling screenshot");
        scrollingScreenshot();
    }
}
