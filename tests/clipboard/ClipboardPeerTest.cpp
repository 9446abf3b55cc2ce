// The history on a real X server with another program owning the clipboard: what it offers is
// recorded or skipped, and pasting types Ctrl+V into the window that had the keyboard, after the
// panel closed (paste) or at once (plain paste). The X11 half runs in a child on the xcb platform.
#include "app/HotKeys.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardClear.h"
#include "core/NotchModel.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/Pasteboard.h"
#include "platform/x11/SelectionWatch.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"
#include "settings/SettingsData.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

TEST(PeerClipboardX11, AnotherProgramsCopiesAndPastingIntoIt) {
    LUMBRA_RUN_IN_X11_CHILD("PeerClipboardX11.DISABLED_InsideX");
}

namespace {

// Another program: a window that logs the keys it gets, and the clipboard's owner when asked,
// answering requests for the types it offers on a thread of its own.
class OtherProgram {
public:
    OtherProgram() : c(xcb_connect(nullptr, nullptr)) {}
    ~OtherProgram() {
        m_stop = true;
        if (m_thread.joinable()) {
            // Any event wakes the loop.
            xcb_client_message_event_t e{};
            e.response_type = XCB_CLIENT_MESSAGE;
            e.window = window;
            e.format = 32;
            e.type = XCB_ATOM_STRING;
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
            xcb_flush(c);
            m_thread.join();
        }
        xcb_disconnect(c);
    }
    bool ok() const { return !xcb_connection_has_error(c); }

    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    // A focused, mapped window; false when it could not get the focus.
    bool focusWindow() {
        xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        const uint32_t values[] = {XCB_EVENT_MASK_KEY_PRESS};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, s->root, 600, 500, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, XCB_CW_EVENT_MASK, values);
        xcb_map_window(c, window);
        xcb_flush(c);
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
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        m_thread = std::thread([this] { loop(); });
        return focused();
    }
    bool focused() {
        auto* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const bool ours = f && f->focus == window;
        std::free(f);
        return ours;
    }

    // Takes the clipboard offering these types (atom names) with their bytes.
    void offer(const QMap<QByteArray, QByteArray>& types) {
        {
            std::lock_guard lock(m_mutex);
            m_offer.clear();
            for (auto it = types.begin(); it != types.end(); ++it)
                m_offer.insert(atom(it.key().constData()), it.value());
        }
        xcb_set_selection_owner(c, window, m_clipboard, XCB_CURRENT_TIME);
        xcb_flush(c);
    }

    // The keyboard itself: a key pressed or released as the user's fingers would.
    void key(quint8 type, quint32 keysym) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_test_fake_input(c, type, X11Keyboard::keycodeFor(keysym), XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(c);
    }

    struct Key {
        quint8 code;
        quint16 state;
    };
    QList<Key> keys() {
        std::lock_guard lock(m_mutex);
        return m_keys;
    }

    xcb_connection_t* c;
    xcb_window_t window = 0;

private:
    void loop() {
        while (!m_stop) {
            xcb_generic_event_t* e = xcb_wait_for_event(c);
            if (!e) return;
            const quint8 type = e->response_type & ~0x80;
            if (type == XCB_KEY_PRESS) {
                const auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
                std::lock_guard lock(m_mutex);
                m_keys.append({k->detail, k->state});
            } else if (type == XCB_SELECTION_REQUEST) {
                answer(*reinterpret_cast<xcb_selection_request_event_t*>(e));
            }
            std::free(e);
        }
    }

    void answer(const xcb_selection_request_event_t& r) {
        const xcb_atom_t property = r.property == XCB_ATOM_NONE ? r.target : r.property;
        bool served = false;
        {
            std::lock_guard lock(m_mutex);
            if (r.target == m_targets) {
                QList<xcb_atom_t> atoms{m_targets};
                for (auto it = m_offer.begin(); it != m_offer.end(); ++it) atoms << it.key();
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32,
                                    uint32_t(atoms.size()), atoms.constData());
                served = true;
            } else if (m_offer.contains(r.target)) {
                const QByteArray& bytes = m_offer[r.target];
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, property, r.target, 8,
                                    uint32_t(bytes.size()), bytes.constData());
                served = true;
            }
        }
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = r.time;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.property = served ? property : xcb_atom_t(XCB_ATOM_NONE);
        xcb_send_event(c, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
        xcb_flush(c);
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QMap<xcb_atom_t, QByteArray> m_offer;
    QList<Key> m_keys;
    xcb_atom_t m_clipboard = 0, m_targets = 0;
};

QByteArray png() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(PeerClipboardX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    ASSERT_TRUE(X11::available()) << X11::unavailableReason().toStdString();
    if (!X11Keyboard::hasXTest()) {
        std::printf("LUMBRA-SKIP: the X server lacks XTest\n");
        return;
    }
    registerSettingDefaults();
    OtherProgram other;
    ASSERT_TRUE(other.ok());

    Defaults::shared().remove("showOn");
    NotchModel& model = NotchModel::shared();
    NotchPanel panel(model);
    ASSERT_TRUE(NotchPlacement::place(&panel, model));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(other.focusWindow());

    Clipboard& clipboard = Clipboard::shared();
    clipboard.reset();
    clipboard.restore(std::nullopt);
    // Offers, then waits until Qt has seen the new owner and the poll has looked.
    const auto copied = [&](const QMap<QByteArray, QByteArray>& types) {
        const qint64 before = Pasteboard::changeCount();
        other.offer(types);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Pasteboard::changeCount() != before; }, 5000));
        clipboard.poll();
    };

    copied({{"UTF8_STRING", "from the other program"}, {"text/plain;charset=utf-8", "from the other program"}});
    ASSERT_EQ(clipboard.items().size(), 1);
    EXPECT_EQ(clipboard.items().first().text, "from the other program");

    copied({{"image/png", png()}});
    ASSERT_EQ(clipboard.items().size(), 2);
    EXPECT_TRUE(clipboard.items().first().name->startsWith("Screenshot "));
    copied({{"image/png", png()}, {"text/uri-list", "file:///tmp/shot.png\r\n"}});
    ASSERT_EQ(clipboard.items().size(), 3);
    EXPECT_TRUE(clipboard.items().first().name->startsWith("Image "));
    clipboard.settleDisk();
    EXPECT_FALSE(QImage(ClipHistory::imagePath(*clipboard.items().first().imageFile)).isNull());

    copied({{"UTF8_STRING", "hunter2"}, {"x-kde-passwordManagerHint", "secret"}});
    EXPECT_EQ(clipboard.items().size(), 3) << "a password is never recorded";

    // Paste from the open panel: it has the keyboard, closes, and the Ctrl+V reaches the window
    // that had it before.
    model.open(Tab::Clipboard, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel.windowHandle(); }, 3000));
    const quint8 v = X11Keyboard::keycodeFor('v');
    const Clip text = clipboard.items().at(2);
    clipboard.paste(text);
    EXPECT_FALSE(model.isOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other.keys().isEmpty(); }, 5000)) << "no key reached the window";
    EXPECT_TRUE(other.focused());
    EXPECT_EQ(other.keys().last().code, v);
    EXPECT_TRUE(other.keys().last().state & XCB_MOD_MASK_CONTROL);
    EXPECT_EQ(clipboard.items().first(), text) << "moved to the top";
    EXPECT_EQ(Pasteboard::plainText(), "from the other program");
    clipboard.poll();
    EXPECT_EQ(clipboard.items().size(), 3);

    // Plain paste of rich text by its shortcut, ⌃⌥V held: Ctrl+V at once, the Alt lifted, one
    // plain type left, nothing recorded.
    Defaults::shared().set("shortcut.plainPaste", QString::fromUtf8("⌃⌥V"));
    HotKeys::reload();
    ASSERT_NE(HotKeys::idFor("shortcut.plainPaste"), 0u);
    copied({{"UTF8_STRING", "rich words"}, {"text/html", "<b>rich words</b>"}});
    EXPECT_EQ(clipboard.items().size(), 4);
    const qsizetype keysBefore = other.keys().size();
    const auto vPresses = [&] {
        QList<OtherProgram::Key> presses;
        for (const OtherProgram::Key& k : other.keys().mid(keysBefore))
            if (k.code == v) presses << k;
        return presses;
    };
    other.key(XCB_KEY_PRESS, 0xffe3); // Control_L
    other.key(XCB_KEY_PRESS, 0xffe9); // Alt_L
    other.key(XCB_KEY_PRESS, 'v');
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vPresses().isEmpty(); }, 5000)) << "no Ctrl+V while ⌃⌥V is held";
    other.key(XCB_KEY_RELEASE, 'v');
    other.key(XCB_KEY_RELEASE, 0xffe9);
    other.key(XCB_KEY_RELEASE, 0xffe3);
    ASSERT_EQ(vPresses().size(), 1) << "the shortcut itself never reaches the window";
    EXPECT_TRUE(vPresses().first().state & XCB_MOD_MASK_CONTROL);
    EXPECT_FALSE(vPresses().first().state & XCB_MOD_MASK_1) << "the shortcut's Alt is lifted";
    EXPECT_EQ(Pasteboard::formats(), QStringList{"text/plain"});
    if (!QStandardPaths::findExecutable("xclip").isEmpty()) {
        QStringList targets;
        // xclip asks while our event loop turns.
        QProcess p;
        p.start("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 5000));
        targets = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_FALSE(targets.contains("text/html")) << targets.join(' ').toStdString();
        EXPECT_TRUE(targets.contains("UTF8_STRING")) << targets.join(' ').toStdString();
    }
    clipboard.poll();
    EXPECT_EQ(clipboard.items().size(), 4);

    // Emptying takes the clipboard from its owner, so nothing is left to paste anywhere.
    copied({{"UTF8_STRING", "to be cleared"}});
    ClipboardClear::clear();
    EXPECT_TRUE(Pasteboard::isEmpty());
    if (!QStandardPaths::findExecutable("xclip").isEmpty()) {
        QProcess p;
        p.start("xclip", {"-selection", "clipboard", "-o"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 5000));
        EXPECT_EQ(p.readAllStandardOutput(), "");
    }
    model.close();
}

TEST(PeerClipboardX11, CopyingTwiceQuicklyOpensTheTab) {
    if (QStandardPaths::findExecutable("xclip").isEmpty()) GTEST_SKIP() << "xclip is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerClipboardX11.DISABLED_CopyTwiceInsideX");
}

namespace {

// xclip takes the clipboard with the text and stays in the background as its owner until another
// program takes it.
bool xclip(const QByteArray& text) {
    QProcess p;
    p.start("xclip", {"-selection", "clipboard", "-i"});
    if (!p.waitForStarted(5000)) return false;
    p.write(text);
    p.closeWriteChannel();
    return QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000) && p.exitCode() == 0;
}

} // namespace

TEST(PeerClipboardX11, DISABLED_CopyTwiceInsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    registerSettingDefaults();
    Defaults::shared().set("clipboard.copyTwice", true);
    NotchModel& model = NotchModel::shared();
    Clipboard& clipboard = Clipboard::shared();
    clipboard.reset();
    clipboard.restore(std::nullopt);
    // The server's times of the copies, as another listener hears them.
    SelectionWatch owners("CLIPBOARD");
    ASSERT_TRUE(owners.start());
    QList<quint32> times;
    QObject::connect(&owners, &SelectionWatch::ownerChanged, [&](quint32 at, bool ours) {
        if (!ours) times << at;
    });
    const auto has = [&](const QString& text) {
        for (const Clip& c : clipboard.items())
            if (c.text == text) return true;
        return false;
    };

    // Nothing polls here: each copy is recorded as the server tells of it. Copies made faster than
    // a poll could tell apart are two clips, and the second under 0.7 s opens the tab. A loaded
    // machine may take longer between the two; then the tab rightly stays closed, and they go again.
    bool quick = false;
    for (int round = 0; round < 3 && !quick; ++round) {
        const QString first = QString("first %1").arg(round), second = QString("second %1").arg(round);
        ASSERT_TRUE(xclip(first.toUtf8()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return has(first); }, 10000)) << "the first copy was not recorded";
        model.close();
        ASSERT_TRUE(xclip(second.toUtf8()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return has(second); }, 10000)) << "the second copy was not recorded";
        ASSERT_TRUE(QTest::qWaitFor([&] { return times.size() >= 2 * (round + 1); }, 5000));
        const quint32 apart = times.last() - times[times.size() - 2];
        quick = apart < 700;
        EXPECT_EQ(model.isOpen(), quick) << apart << " ms apart";
        if (quick) EXPECT_EQ(model.tab(), Tab::Clipboard);
        EXPECT_EQ(clipboard.items().first().text, second);
        EXPECT_EQ(clipboard.items().at(1).text, first);
    }
    EXPECT_TRUE(quick) << "no two copies came under 0.7 s apart";
    model.close();
}
