// The notch panel on a real X server: placement, dock properties, shapes, focus and the pointer and
// key monitors. The parent test starts Xvfb and openbox and runs the X11 half in a child process,
// because this process's Qt application is on the offscreen platform.
#include "app/InputMonitors.h"
#include "core/NotchModel.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "platform/Defaults.h"
#include "platform/X11.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

TEST(PeerNotchPanelX11, PanelOnARealDisplay) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerNotchPanelX11.DISABLED_InsideX");
}

namespace {

// A second X client: a plain window of another program, placed beneath the panel.
class Probe {
public:
    Probe() : c(xcb_connect(nullptr, nullptr)) {}
    ~Probe() { xcb_disconnect(c); }
    bool ok() const { return !xcb_connection_has_error(c); }

    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    void create(QRect r) {
        xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        root = s->root;
        window = xcb_generate_id(c);
        const uint32_t values[] = {s->white_pixel, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                          uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // WM_NORMAL_HINTS with the user's position and size, so the window manager leaves it there.
        uint32_t hints[18] = {};
        hints[0] = 1 | 2; // USPosition | USSize
        hints[1] = uint32_t(r.x());
        hints[2] = uint32_t(r.y());
        hints[3] = uint32_t(r.width());
        hints[4] = uint32_t(r.height());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            18, hints);
        // No decorations: the client's area is what was asked for.
        const uint32_t motif[5] = {2, 0, 0, 0, 0};
        const xcb_atom_t m = atom("_MOTIF_WM_HINTS");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m, m, 32, 5, motif);
        xcb_map_window(c, window);
        xcb_flush(c);
    }

    QRect rootGeometry(xcb_window_t w) {
        auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
        QRect r;
        if (g && t) r = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(g);
        std::free(t);
        return r;
    }

    QList<uint32_t> cardinals(xcb_window_t w, const char* property, xcb_atom_t type) {
        QList<uint32_t> out;
        auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(property), type, 0, 64), nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) out.append(v[i]);
        }
        std::free(r);
        return out;
    }

    // Button presses on the probe window, collected while Qt's loop keeps running.
    int presses(int waitMs) {
        int n = 0;
        QDeadlineTimer deadline(waitMs);
        do {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                if ((e->response_type & ~0x80) == XCB_BUTTON_PRESS) {
                    auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
                    if (b->event == window) {
                        ++n;
                        lastPress = QPoint(b->root_x, b->root_y);
                    }
                }
                std::free(e);
            }
            if (n) break;
            QTest::qWait(10);
        } while (!deadline.hasExpired());
        return n;
    }

    // Plays a compositing manager: owns _NET_WM_CM_S0 and announces it, or goes away.
    void becomeCompositor() {
        xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        manager = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, manager, root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          s->root_visual, 0, nullptr);
        const xcb_atom_t selection = atom("_NET_WM_CM_S0");
        xcb_set_selection_owner(c, manager, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = root;
        m.type = atom("MANAGER");
        m.data.data32[0] = XCB_CURRENT_TIME;
        m.data.data32[1] = selection;
        m.data.data32[2] = manager;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&m));
        xcb_flush(c);
    }
    void stopCompositor() {
        xcb_destroy_window(c, manager);
        xcb_flush(c);
    }

    xcb_connection_t* c;
    xcb_window_t root = 0, window = 0, manager = 0;
    QPoint lastPress;
};

bool xdotool(const QStringList& args) {
    return QProcess::execute("xdotool", args) == 0;
}

// Mouse presses delivered by Qt to the panel's window.
struct PressCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) ++presses;
        return false;
    }
};

} // namespace

TEST(PeerNotchPanelX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (!X11::available()) {
        std::printf("LUMBRA-SKIP: %s\n", qPrintable(X11::unavailableReason()));
        return;
    }
    Probe probe;
    ASSERT_TRUE(probe.ok());

    // Another program's window beneath the lower part of the island and beside it.
    const QRect probeRect(420, 450, 1080, 200);
    probe.create(probeRect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(probe.window) == probeRect; }, 3000))
        << "the probe window sits at " << probe.rootGeometry(probe.window).x() << ","
        << probe.rootGeometry(probe.window).y();

    Defaults::shared().remove("showOn");
    NotchModel& model = NotchModel::shared();
    NotchPanel panel(model);
    const QRectF island(810, 0, 300, 520); // reaches down over the probe's top 70 pixels
    panel.setIslandShape([&] { return island; });
    InputMonitors monitors(&panel, model);
    QList<QPointF> moves;
    monitors.mouseMoved = [&](QPointF p) { moves.append(p); };
    QString why;
    ASSERT_TRUE(monitors.start(&why)) << why.toStdString();
    ASSERT_TRUE(NotchPlacement::place(&panel, model));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    PressCounter counter;
    panel.windowHandle()->installEventFilter(&counter);

    // Top centre of the 1920 × 1080 display, 1100 × 700.
    const xcb_window_t win = xcb_window_t(panel.winId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(win) == QRect(410, 0, 1100, 700); }, 3000))
        << probe.rootGeometry(win).x() << "," << probe.rootGeometry(win).y();
    EXPECT_EQ(model.screen(), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(model.notch(), QSizeF(190, 24));

    // A dock on every desktop, above the others, out of the taskbar; never active on its own.
    EXPECT_EQ(probe.cardinals(win, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
              QList<uint32_t>{probe.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_EQ(probe.cardinals(win, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<uint32_t>{0xFFFFFFFF});
    const QList<uint32_t> state = probe.cardinals(win, "_NET_WM_STATE", XCB_ATOM_ATOM);
    EXPECT_TRUE(state.contains(probe.atom("_NET_WM_STATE_ABOVE")));
    EXPECT_TRUE(state.contains(probe.atom("_NET_WM_STATE_SKIP_TASKBAR")));
    QTest::qWait(100);
    EXPECT_NE(QGuiApplication::focusWindow(), panel.windowHandle());

    // No compositor here: both shapes are the island, in panel coordinates.
    EXPECT_FALSE(panel.compositing());
    const QList<QRect> islandShape{QRect(400, 0, 300, 520)};
    EXPECT_EQ(X11::inputShape(panel.winId()), islandShape);
    EXPECT_EQ(X11::boundingShape(panel.winId()), islandShape);

    // A compositor arrives: the whole panel may show, input stays on the island alone.
    bool told = false;
    QObject::connect(&panel, &NotchPanel::compositingChanged, &panel, [&](bool) { told = true; });
    probe.becomeCompositor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.compositing(); }, 2000));
    EXPECT_TRUE(told);
    EXPECT_TRUE(QTest::qWaitFor([&] { return X11::boundingShape(panel.winId()) == QList<QRect>{QRect(0, 0, 1100, 700)}; },
                                2000));
    EXPECT_EQ(X11::inputShape(panel.winId()), islandShape);

    // The pointer onto the island, then far from any window of ours: both reach the hover handler.
    // (A warp makes no raw motion, as no device moved; the one-pixel nudge is device motion.)
    ASSERT_TRUE(xdotool({"mousemove", "960", "20"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return moves.contains(QPointF(960, 20)); }, 3000));
    ASSERT_TRUE(xdotool({"mousemove", "100", "900"}));
    ASSERT_TRUE(xdotool({"mousemove_relative", "1", "0"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return moves.contains(QPointF(101, 900)); }, 3000))
        << "the global monitor saw no movement outside our windows";

    // A click on the island goes to the panel, not to the window beneath.
    ASSERT_TRUE(xdotool({"mousemove", "960", "490", "click", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.presses == 1; }, 3000));
    EXPECT_EQ(probe.presses(300), 0);

    // Beside the island, inside the panel's frame: the click reaches the window beneath, and the
    // open panel closes.
    model.open(Tab::Home);
    ASSERT_TRUE(xdotool({"mousemove", "500", "600", "click", "1"}));
    EXPECT_EQ(probe.presses(3000), 1);
    EXPECT_EQ(probe.lastPress, QPoint(500, 600));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isOpen(); }, 3000));
    EXPECT_EQ(counter.presses, 1);

    // Opened with focus the panel takes the keyboard; Escape typed then closes it and gives it back.
    model.open(Tab::Home, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel.windowHandle(); }, 3000));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isOpen(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() != panel.windowHandle(); }, 3000));

    // The compositor goes: the panel is cut to the island again.
    probe.stopCompositor();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.compositing(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return X11::boundingShape(panel.winId()) == islandShape; }, 2000));
}
