// Global shortcuts on a real X server: default shortcuts pressed through XTest run their actions, a
// combination another client grabbed first stays unbound, defaults without an action stay free for
// other clients, the space shortcuts step the window manager's desktops, and the input-control
// permission reads as allowed. The X11 half runs in a child process on the xcb platform; this
// process stays offscreen.
#include "app/HotKeys.h"
#include "core/NotchModel.h"
#include "core/PermissionKind.h"
#include "core/TakenShortcuts.h"
#include "platform/base/PermissionProbe.h"
#include "platform/files/Defaults.h"
#include "platform/x11/GlobalHotKeys.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/SyntheticKeys.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"
#include "settings/SettingsData.h"
#include "support/XvfbSession.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

TEST(PeerHotKeysX11, ShortcutsOnARealDisplay) { LUMBRA_RUN_IN_X11_CHILD("PeerHotKeysX11.DISABLED_InsideX"); }

TEST(PeerHotKeysX11, KeysPostedByAShortcutReachTheFocusedWindow) {
    LUMBRA_RUN_IN_X11_CHILD("PeerHotKeysX11.DISABLED_PostWhileHeld");
}

TEST(PeerHotKeysX11, ShortcutsFollowAKeyboardMappingChange) {
    LUMBRA_RUN_IN_X11_CHILD("PeerHotKeysX11.DISABLED_Remapped");
}

namespace {

// Another program on the same display.
class OtherClient {
public:
    OtherClient() : c(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(c); }
    bool ok() const { return !xcb_connection_has_error(c); }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

    // Grabs the keysym's key with exactly these modifiers, as a program with its own shortcut would.
    bool grab(quint32 keysym, quint16 modifiers) {
        const quint8 keycode = X11Keyboard::keycodeFor(keysym);
        xcb_generic_error_t* e = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, root(), modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(e);
        return e == nullptr;
    }

    std::optional<quint32> currentDesktop() {
        const char name[] = "_NET_CURRENT_DESKTOP";
        auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
        if (!a) return std::nullopt;
        auto* p = xcb_get_property_reply(c, xcb_get_property(c, 0, root(), a->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::free(a);
        std::optional<quint32> value;
        if (p && xcb_get_property_value_length(p) >= 4) value = *static_cast<const quint32*>(xcb_get_property_value(p));
        std::free(p);
        return value;
    }

    // A focused window of this program that reports its key presses; false when it could not get
    // the focus.
    bool focusWindow() {
        xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        const uint32_t values[] = {XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, s->root, 0, 0, 200, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_EVENT_MASK, values);
        xcb_map_window(c, window);
        xcb_flush(c);
        // Openbox maps it into its frame and may give it the focus itself; once it answers a question
        // asked after that, it is done with the window and leaves the focus where we put it.
        const auto viewable = [&] {
            auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
            const bool is = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            return is;
        };
        if (!QTest::qWaitFor(viewable, 10000)) return false;
        {
            WindowManagerEcho echo(c);
            if (!QTest::qWaitFor([&] { return echo.answered(); }, 10000)) return false;
        }
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const bool ours = focus && focus->focus == window;
        std::free(focus);
        return ours;
    }

    // The keyboard itself: presses or releases a key, as the user's fingers would.
    void key(quint8 type, quint32 keysym) {
        xcb_test_fake_input(c, type, X11Keyboard::keycodeFor(keysym), XCB_CURRENT_TIME, root(), 0, 0, 0);
        xcb_flush(c);
    }

    // The key state of the first press of that key delivered to the focused window, within the time.
    std::optional<quint16> pressOf(quint8 keycode, int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                const auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
                const bool match = (e->response_type & ~0x80) == XCB_KEY_PRESS && k->detail == keycode;
                const quint16 state = k->state;
                std::free(e);
                if (match) return state;
            }
            QTest::qWait(10);
        }
        return std::nullopt;
    }

    xcb_connection_t* c;
    xcb_window_t window = 0;
};

void press(quint16 keyCode, quint32 flags) { ASSERT_TRUE(SyntheticKeys::post(keyCode, flags)); }

} // namespace

TEST(PeerHotKeysX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    using namespace KeyCodes;
    ASSERT_TRUE(X11::available()) << X11::unavailableReason().toStdString();
    if (!X11Keyboard::hasXTest() || !X11Keyboard::hasXInput2()) {
        std::printf("LUMBRA-SKIP: the X server lacks XTest or XInput 2\n");
        return;
    }
    registerSettingDefaults();
    EXPECT_EQ(PermissionKinds::status(PermissionKind::accessibility), "Allowed");
    EXPECT_EQ(PermissionKinds::status(PermissionKind::inputMonitoring), "Allowed");

    OtherClient other;
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.grab('c', XControl | XMod1)) << "the other program takes ⌃⌥C first";

    Defaults::shared().set("shortcut.nextSpace", QString::fromUtf8("⌃⌥→"));
    Defaults::shared().set("shortcut.tab.timer", QString::fromUtf8("⌃⌥T"));
    HotKeys::reload();
    EXPECT_NE(HotKeys::idFor("shortcut.open"), 0u);
    EXPECT_EQ(HotKeys::idFor("shortcut.clipboard"), 0u) << "taken elsewhere: unbound, and no error";
    EXPECT_NE(HotKeys::idFor("shortcut.tab.timer"), 0u) << "later bindings go on";
    // Never silently dead: the combinations held elsewhere are known as taken and said once. The
    // window manager keeps Alt+Space for its window menu.
    EXPECT_TRUE(TakenShortcuts::shared().taken("shortcut.clipboard"));
    EXPECT_TRUE(TakenShortcuts::shared().taken("shortcut.hide"));
    EXPECT_FALSE(TakenShortcuts::shared().taken("shortcut.open"));
    EXPECT_FALSE(TakenShortcuts::shared().taken("shortcut.tab.timer"));
    // Openbox also keeps Ctrl+Alt+Left and Right for its desktops.
    const QStringList taken(TakenShortcuts::shared().keys().begin(), TakenShortcuts::shared().keys().end());
    ASSERT_TRUE(NotchModel::shared().hud());
    const QString said = NotchModel::shared().hud()->text.value_or(QString());
    if (taken.size() == 2)
        EXPECT_EQ(said, "Alt+Space and Ctrl+Alt+C are used by other programs");
    else
        EXPECT_EQ(said, QString("Alt+Space and %1 more shortcuts are used by other programs").arg(taken.size() - 1))
            << taken.join(' ').toStdString();
    NotchModel::shared().flash(HUD::message("x", "other"), 1.5);
    HotKeys::reload();
    EXPECT_EQ(NotchModel::shared().hud()->text, "other") << "said once, not at every reload";
    EXPECT_TRUE(TakenShortcuts::shared().taken("shortcut.clipboard"));

    EXPECT_FALSE(other.grab('k', XControl | XMod1)) << "⌃⌥K (command palette) is ours";
    EXPECT_FALSE(other.grab('l', XControl | XMod1)) << "⌃⌥L (launcher wheel) is ours";
    EXPECT_FALSE(other.grab(0xff51, XControl | XMod1 | XMod4)) << "⌃⌥⌘← (snap left) is ours";
    EXPECT_FALSE(other.grab(0xff0d, XControl | XMod1 | XMod4)) << "⌃⌥⌘Return (snap full) is ours";
    EXPECT_FALSE(other.grab(0xff53, XControl | XMod1 | XMod4)) << "⌃⌥⌘→ (snap right) is ours";
    EXPECT_FALSE(other.grab('n', XControl | XMod1)) << "⌃⌥N is ours";

    NotchModel& model = NotchModel::shared();
    model.close();
    press(N, Control | Option);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isOpen(); }, 3000)) << "⌃⌥N opens the island";
    press(N, Control | Option);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isOpen(); }, 3000)) << "and closes it again";

    // The same letter without the modifiers, or with others, is not the shortcut.
    // The real shortcut after it comes through in order, so once it has opened the island the
    // first press has been handled: the island opened exactly once.
    QSignalSpy openings(&model, &NotchModel::isOpenChanged);
    press(N, Control);
    press(N, Control | Option);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isOpen(); }, 3000));
    EXPECT_EQ(openings.count(), 1) << "⌃N alone toggled the island";
    model.close();
    EXPECT_FALSE(model.isOpen());

    // Caps Lock on: the lock variants of the grab still catch the shortcut.
    press(57, 0); // Caps Lock on
    press(N, Control | Option);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isOpen(); }, 3000)) << "with Caps Lock on";
    press(57, 0); // Caps Lock off
    model.close();

    const std::optional<quint32> desktop = other.currentDesktop();
    ASSERT_TRUE(desktop) << "openbox publishes its desktops";
    press(RightArrow, Control | Option);
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.currentDesktop() == *desktop + 1; }, 3000))
        << "⌃⌥→ shows the next desktop";

    // After clearing a shortcut and reloading, its combination no longer reaches the program.
    Defaults::shared().set("shortcut.open", QString());
    HotKeys::reload();
    EXPECT_EQ(HotKeys::idFor("shortcut.open"), 0u);
    // A shortcut still set, pressed after it, comes through in order: once it has moved the
    // desktop, the cleared one would have arrived.
    const std::optional<quint32> shown = other.currentDesktop();
    press(N, Control | Option);
    press(RightArrow, Control | Option);
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.currentDesktop() != shown; }, 3000));
    EXPECT_FALSE(model.isOpen());
}

TEST(PeerHotKeysX11, DISABLED_PostWhileHeld) {
    LUMBRA_ONLY_IN_X11_CHILD();
    using namespace KeyCodes;
    if (!X11Keyboard::hasXTest()) {
        std::printf("LUMBRA-SKIP: the X server lacks XTest\n");
        return;
    }
    OtherClient other;
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.focusWindow());

    // The plain-paste pattern: a shortcut whose action posts ⌘V while the user still holds it.
    GlobalHotKeys& keys = GlobalHotKeys::shared();
    keys.onPressed = [](quint32) {
        QMetaObject::invokeMethod(
            qApp, [] { SyntheticKeys::post(V, Command); }, Qt::QueuedConnection);
    };
    ASSERT_EQ(keys.grab(1, N, Control | Option), HotKeyGrabber::Grab::Grabbed);
    other.key(XCB_KEY_PRESS, 0xffe3); // Control_L
    other.key(XCB_KEY_PRESS, 0xffe9); // Alt_L
    other.key(XCB_KEY_PRESS, 'n');    // held down while the action runs
    const std::optional<quint16> state = other.pressOf(X11Keyboard::keycodeFor('v'), 10000);
    other.key(XCB_KEY_RELEASE, 'n');
    other.key(XCB_KEY_RELEASE, 0xffe9);
    other.key(XCB_KEY_RELEASE, 0xffe3);
    ASSERT_TRUE(state) << "the posted key never reached the focused window";
    EXPECT_TRUE(*state & XControl) << "⌘ posts as Ctrl";
    EXPECT_FALSE(*state & XMod1) << "the shortcut's held Alt is lifted";
    EXPECT_FALSE(*state & XMod4);
}

namespace {

// The keyboard mapping as another program (a layout switcher) changes it.
struct Mapping {
    explicit Mapping(xcb_connection_t* c) : c(c) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        first = setup->min_keycode;
        count = quint8(setup->max_keycode - setup->min_keycode + 1);
        auto* reply = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
        if (!reply) return;
        perKey = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        original.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
    }
    // A keycode that carries no symbol at all.
    quint8 spare() const {
        for (int k = count - 1; k >= 0; --k) {
            bool empty = true;
            for (int i = 0; i < perKey; ++i) empty = empty && original[size_t(k * perKey + i)] == 0;
            if (empty) return quint8(first + k);
        }
        return 0;
    }
    // Moves the symbols of one keycode to another.
    void move(quint8 from, quint8 to) {
        std::vector<xcb_keysym_t> next = original;
        for (int i = 0; i < perKey; ++i) {
            next[size_t((to - first) * perKey + i)] = original[size_t((from - first) * perKey + i)];
            next[size_t((from - first) * perKey + i)] = 0;
        }
        set(next);
    }
    void restore() { set(original); }
    void set(const std::vector<xcb_keysym_t>& syms) {
        xcb_change_keyboard_mapping(c, count, first, perKey, syms.data());
        xcb_flush(c);
    }
    xcb_connection_t* c;
    quint8 first = 0;
    quint8 count = 0;
    quint8 perKey = 0;
    std::vector<xcb_keysym_t> original;
};

} // namespace

TEST(PeerHotKeysX11, DISABLED_Remapped) {
    LUMBRA_ONLY_IN_X11_CHILD();
    using namespace KeyCodes;
    if (!X11Keyboard::hasXTest()) {
        std::printf("LUMBRA-SKIP: the X server lacks XTest\n");
        return;
    }
    registerSettingDefaults();
    HotKeys::reload();
    ASSERT_NE(HotKeys::idFor("shortcut.open"), 0u);

    OtherClient other;
    ASSERT_TRUE(other.ok());
    Mapping mapping(other.c);
    ASSERT_GT(mapping.perKey, 0);
    const quint8 oldN = X11Keyboard::keycodeFor('n');
    const quint8 spare = mapping.spare();
    ASSERT_NE(oldN, 0);
    ASSERT_NE(spare, 0) << "the server's keymap has no free keycode";

    // N now sits on another key: the grab must follow it there.
    const int reloads = HotKeys::reloadCount();
    mapping.move(oldN, spare);
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11Keyboard::keycodeFor('n') == spare; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return HotKeys::reloadCount() > reloads; }, 3000))
        << "the mapping change was never noticed";
    EXPECT_NE(HotKeys::idFor("shortcut.open"), 0u);

    NotchModel& model = NotchModel::shared();
    model.close();
    press(N, Control | Option);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isOpen(); }, 3000)) << "⌃⌥N on its new key opens the island";
    mapping.restore();
}
