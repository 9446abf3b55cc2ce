// Every kind of top-level window the program makes, on a real X server with openbox and no
// compositing manager, over another program's window of one colour: what the screen shows. The
// window's own content where it draws, the colour beneath everywhere else (its clear corners, the
// rest of its frame, the ring just outside it) - no black squares, no empty frames.
#include "app/DesktopWidgetViews.h"
#include "calendar/MeetingAlert.h"
#include "clipboard/ClipboardPopup.h"
#include "core/Alerts.h"
#include "core/NotchModel.h"
#include "desktop/LauncherWheel.h"
#include "desktop/TextActions.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "island/NotchView.h"
#include "lockscreen/FaceSetupWindow.h"
#include "lockscreen/LockScreen.h"
#include "media/DesktopLyrics.h"
#include "monitors/ScreenGlow.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Compositing.h"
#include "platform/x11/ScreenColormap.h"
#include "platform/x11/X11.h"
#include "settings/SettingsData.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "tools/Markup.h"
#include "tools/Palette.h"
#include "trackers/ActivityOrb.h"
#include "widgets/DesktopWidgets.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

TEST(PeerTopLevelWindowsX11, EveryWindowShowsItsContentAndNothingElse) {
    LUMBRA_RUN_IN_X11_CHILD("PeerTopLevelWindowsX11.DISABLED_InsideX");
}

namespace {

constexpr QRgb kDesktop = qRgb(40, 120, 200);

bool near(QRgb a, QRgb b, int tolerance = 24) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QRegion shapeOf(const QWidget* w) {
    QRegion r;
    for (const QRect& rect : X11::boundingShape(w->winId())) r += rect;
    return r;
}

// What the screen shows of a window and the shape it has, once two looks in a row agree (it has
// painted and rests).
struct Seen {
    QImage shot;
    QRegion shape;
    bool operator==(const Seen&) const = default;
};
Seen settled(X11Probe& probe, const QWidget* w) {
    const auto look = [&] {
        const QRect frame = w->geometry();
        return Seen{probe.grab(frame), shapeOf(w) & QRegion(QRect(QPoint(), frame.size()))};
    };
    Seen last = look(), now;
    QTest::qWaitFor(
        [&] {
            now = look();
            const bool same = now == last;
            last = now;
            return same && now.shot.pixel(0, 0) != qRgb(255, 0, 255);
        },
        5000);
    return now;
}

struct Look {
    QString what;
    // Points of the frame, in its own coordinates, where the colour beneath must show.
    QList<QPoint> clear;
    // Whether the frame's corners must show the colour beneath (rounded and round windows).
    bool rounded = true;
    // Whether what it draws may be one plain colour (the bare closed island).
    bool plain = false;
    // An ordinary window the window manager frames: its border lies just outside.
    bool framed = false;
};

// The checks every window must pass.
void expectDrawnOnly(X11Probe& probe, QWidget* w, const Look& look) {
    SCOPED_TRACE(look.what.toStdString());
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 15000)); // generous: a loaded machine maps slowly
    // A colormap of its own makes screenshot tools that read window by window (xwd) show it black
    // where it overlaps another window of that colormap, whatever it drew.
    EXPECT_FALSE(X11::hasOwnColormap(w->winId())) << "the window keeps a colormap of its own";
    const QRect frame = w->geometry();
    // The window manager's frame of a managed window lies outside the client area; the window's
    // own shape is in device pixels of the client area (a scale of 1 here). Inside it: what the
    // window draws, not the colour beneath and not one flat colour. Content that fades or slides
    // in gets until the deadline to get there.
    struct Content {
        Seen seen;
        int inside = 0, beneath = 0, differs = 0;
        qsizetype colours = 0;
        bool good(bool plain) const {
            return inside > 0 && beneath < inside / 2 && (plain || colours >= 3) && differs < inside / 5;
        }
    } c;
    QTest::qWaitFor(
        [&] {
            c = Content{settled(probe, w)};
            const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QSet<QRgb> colours;
            for (int y = 0; y < frame.height(); y += 3)
                for (int x = 0; x < frame.width(); x += 3) {
                    if (!c.seen.shape.contains(QPoint(x, y))) continue;
                    ++c.inside;
                    const QRgb seen = c.seen.shot.pixel(x, y);
                    colours.insert(seen & 0xFFFFFF);
                    if (near(seen, kDesktop, 6)) ++c.beneath;
                    if (x < own.width() && y < own.height() && !near(seen, own.pixel(x, y), 40)) ++c.differs;
                }
            c.colours = colours.size();
            return c.good(look.plain);
        },
        8000);
    const QImage& shot = c.seen.shot;
    const QRegion& shape = c.seen.shape;
    ASSERT_FALSE(shape.isEmpty()) << "the window shows nothing at all";
    if (!c.good(look.plain)) shot.save(QDir::temp().filePath("lumbra-window-" + look.what + ".png"));
    EXPECT_LT(c.beneath, c.inside / 2) << "the colour beneath shows through the window's content";
    if (!look.plain) EXPECT_GE(c.colours, 3) << "the window's area is one flat colour: it drew nothing";
    EXPECT_LT(c.differs, c.inside / 5) << "the screen does not show what the window draws (" << c.differs << " of "
                                       << c.inside << " differ)";

    // Outside what it draws, inside its frame: the colour beneath.
    QList<QPoint> clear = look.clear;
    if (look.rounded)
        clear << QPoint(1, 1) << QPoint(frame.width() - 2, 1) << QPoint(1, frame.height() - 2)
              << QPoint(frame.width() - 2, frame.height() - 2);
    // Below the desktop window lies the root, black.
    const QRect desktop = X11Probe::kDesktop.adjusted(0, 0, -1, -1);
    for (const QPoint& p : clear) {
        if (!desktop.contains(frame.topLeft() + p)) continue;
        EXPECT_FALSE(shape.contains(p)) << "cut to what it draws at " << p.x() << "," << p.y();
        EXPECT_TRUE(near(shot.pixel(p), kDesktop))
            << "at " << p.x() << "," << p.y() << ": " << std::hex << shot.pixel(p);
    }
    // Just outside the frame, where the desktop window lies: its colour (no border, no shade).
    for (const QPoint& p :
         {QPoint(frame.center().x(), frame.top() - 3), QPoint(frame.center().x(), frame.bottom() + 3),
          QPoint(frame.left() - 3, frame.center().y()), QPoint(frame.right() + 3, frame.center().y())})
        if (desktop.contains(p) && !look.framed)
            EXPECT_TRUE(near(probe.pixel(p), kDesktop)) << "beside the frame at " << p.x() << "," << p.y();
}

// Waits for a window that appears later (a list or a getter).
QWidget* awaited(const std::function<QWidget*()>& get) {
    QWidget* w = nullptr;
    QTest::qWaitFor(
        [&] {
            w = get();
            return w && w->isVisible();
        },
        5000);
    return w;
}

QWidget* first(const QList<QWidget*>& list) { return list.isEmpty() ? nullptr : list.first(); }

} // namespace

TEST(PeerTopLevelWindowsX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    registerSettingDefaults();
    ScreenColormap::watch(); // as the program does at its start
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    // The desktop's own window: desktop widgets stay above it, below every other window.
    ASSERT_TRUE(probe.coverDesktop(kDesktop, true));
    ASSERT_FALSE(Compositing::shared().active());
    Defaults& d = Defaults::shared();

    // The island: the closed pill, a message on it, the open panel. Its window holds the island and
    // the hit band below a closed one, where the colour beneath shows; so it does beside the island,
    // inside the panel's large frame.
    {
        NotchModel& model = NotchModel::shared();
        NotchPanel panel(model);
        NotchPlacement::place(&panel, model);
        panel.show();
        const auto resting = [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return panel.view()->resting(); }, 5000));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return probe.rootGeometry(xcb_window_t(panel.winId())) == panel.geometry(); }, 5000));
        };
        const auto band = [&] { return QList<QPoint>{{panel.width() / 2, panel.height() - 2}}; };
        const auto besideInFrame = [&] {
            const QRect frame = panel.frame();
            for (const QPoint& p : {frame.topLeft() + QPoint(20, 20), frame.bottomLeft() + QPoint(20, -20)})
                EXPECT_TRUE(near(probe.pixel(p), kDesktop)) << "beside the island at " << p.x() << "," << p.y();
        };
        resting();
        expectDrawnOnly(probe, &panel, {"closed island", band(), false, true});
        besideInFrame();
        model.open(Tab::Home);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shapeOf(&panel).boundingRect().height() > 200; }, 5000));
        resting();
        const QList<QPoint> lowerCorners{{1, panel.height() - 2}, {panel.width() - 2, panel.height() - 2}};
        expectDrawnOnly(probe, &panel, {"open panel", lowerCorners, false});
        besideInFrame();
        model.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shapeOf(&panel).boundingRect().height() < 100; }, 5000));
        model.flash(HUD::message(QStringLiteral("trash"), QStringLiteral("Screen Time cleared")), 30);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shapeOf(&panel).boundingRect().width() > 200; }, 5000));
        resting();
        expectDrawnOnly(probe, &panel, {"island message", band(), false});
        besideInFrame();
        panel.hide();
    }

    // The command palette.
    Palette::setProvider([] {
        return QList<PaletteItem>{PaletteItem("Turn On Caffeine", "cup.and.saucer.fill", [] {}),
                                  PaletteItem("Clean Keyboard", "keyboard", [] {})};
    });
    Palette::show();
    expectDrawnOnly(probe, awaited([] { return Palette::panel(); }), {"palette"});
    Palette::close();

    // The launcher wheel: a disc, clear well inside its square's corners.
    d.set("launcherWheel", true);
    LauncherWheel::show();
    expectDrawnOnly(probe, awaited([] { return LauncherWheel::panel(); }), {"launcher wheel", {{30, 30}, {310, 310}}});
    LauncherWheel::hide();

    // A confirmation: its text and buttons show; Return answers with the first button.
    int answer = 0;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = awaited([] { return QApplication::activeModalWidget(); });
        expectDrawnOnly(probe, box, {"alert", {}, false, false, true});
        looked = true;
        if (box) QTest::keyClick(box, Qt::Key_Return);
    });
    answer = Alerts::info(QStringLiteral("Clear Screen Time history?"),
                          QStringLiteral("Every app's recorded time on this computer is forgotten."),
                          {QStringLiteral("Clear"), QStringLiteral("Cancel")});
    EXPECT_TRUE(looked);
    EXPECT_EQ(answer, 1000);

    // The same alert asked from an ordinary window of ours while the island is up (the settings
    // window's Clear button): drawn too, and Esc answers with the last button, the one that keeps.
    {
        NotchModel& model = NotchModel::shared();
        NotchPanel panel(model);
        NotchPlacement::place(&panel, model);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QWidget settings;
        settings.setWindowTitle(QStringLiteral("Activity"));
        settings.setGeometry(600, 200, 700, 700);
        settings.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        settings.activateWindow();
        QTest::qWaitFor([&] { return settings.isActiveWindow(); }, 5000);
        answer = 0;
        looked = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = awaited([] { return QApplication::activeModalWidget(); });
            expectDrawnOnly(probe, box, {"alert over a window", {}, false, false, true});
            looked = true;
            if (box) QTest::keyClick(box, Qt::Key_Escape);
        });
        answer = Alerts::info(QStringLiteral("Clear Screen Time history?"),
                              QStringLiteral("Every app's recorded time on this computer is forgotten."),
                              {QStringLiteral("Clear"), QStringLiteral("Cancel")});
        EXPECT_TRUE(looked);
        EXPECT_EQ(answer, 1001) << "Esc must not confirm";
    }

    // The clipboard history dropped from its tray icon.
    ClipboardPopup::shared().show(QRect(900, 300, 22, 22));
    expectDrawnOnly(probe, awaited([] { return ClipboardPopup::shared().panel(); }), {"clipboard popup"});
    ClipboardPopup::shared().close();

    // The selected-text bar: a capsule.
    TextActions::show(QStringLiteral("selected words"), QPointF(700, 600));
    expectDrawnOnly(probe, awaited([] { return TextActions::bar(); }), {"text actions"});
    TextActions::dismiss();

    // A desktop widget and the floating activity orb.
    registerDesktopWidgets();
    d.set(DesktopWidgets::settingKey("clock"), true);
    DesktopWidgets::sync();
    expectDrawnOnly(probe, awaited([] { return DesktopWidgets::windows().value("clock"); }), {"desktop widget"});
    d.set(DesktopWidgets::settingKey("clock"), false);
    DesktopWidgets::sync();
    d.set("activity.enabled", true);
    d.set("activity.orb", true);
    ActivityOrb::sync();
    expectDrawnOnly(probe, awaited([] { return ActivityOrb::window(); }), {"activity orb"});
    d.set("activity.orb", false);
    ActivityOrb::sync();

    // Overlays: the battery's screen glow (a ring round the screen, clear in the middle), the lock
    // screen's pill and cards, the meeting alert over the whole screen.
    d.set("battery.screenGlow", true);
    ScreenGlow::flash(Qt::green);
    QWidget* glow = awaited([] { return first(ScreenGlow::windows()); });
    ASSERT_TRUE(glow);
    expectDrawnOnly(probe, glow, {"screen glow", {glow->rect().center()}, false, true});
    for (QWidget* w : ScreenGlow::windows()) w->hide();
    d.set("lockScreen.showPill", true);
    d.set("lockScreen.island", true);
    d.set("lockScreen.widgets", true);
    LockScreen::locked();
    // The band shows only the cards that have something to show; here the pill.
    for (QWidget* w : LockScreen::windows())
        if (!shapeOf(w).isEmpty()) expectDrawnOnly(probe, w, {w->objectName(), {}, false});
    LockScreen::unlocked();
    MeetingAlert::show(QStringLiteral("Design review"), QDateTime::currentDateTime().addSecs(120), std::nullopt);
    ASSERT_FALSE(MeetingAlert::panels().isEmpty());
    expectDrawnOnly(probe, MeetingAlert::panels().first(), {"meeting alert", {}, false});
    MeetingAlert::dismiss();

    // The desktop lyrics line.
    d.set("lyrics.desktop", true);
    d.set("lyrics.enabled", true);
    DesktopLyrics::sync();
    // With no song it draws nothing; unlocked for a drag it shows whole.
    DesktopLyrics::unlock();
    expectDrawnOnly(probe, awaited([] { return DesktopLyrics::window(); }), {"desktop lyrics", {}, false, true});
    d.set("lyrics.desktop", false);
    DesktopLyrics::sync();

    // The face-unlock setup window and the markup window, ordinary framed windows.
    FaceSetup::show();
    expectDrawnOnly(probe, awaited([] { return FaceSetup::window(); }), {"face setup", {}, false, false, true});
    FaceSetup::window()->hide();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(qRgb(230, 90, 30));
    const QString path = dir.filePath("shot.png");
    ASSERT_TRUE(picture.save(path));
    Markup::open(path);
    QWidget* markup = awaited([] { return first(Markup::windows()); });
    expectDrawnOnly(probe, markup, {"markup", {}, false, false, true});
    if (markup) markup->close();
}
