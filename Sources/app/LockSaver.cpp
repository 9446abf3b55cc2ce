/*
 * Runs the lock-screen view as a process of its own inside a window that the locker provides. The
 * window id is checked first, then the application, settings layer and bar meter are set up, and
 * the view is embedded. From then on a client on the feed's socket drives the view: received data
 * is applied and a lost connection clears it. A missing or unknown window ends the run with status
 * 2.
 */
#include "app/LockSaver.h"

#include "island/NotchShape.h"
#include "lockscreen/LockFeedClient.h"
#include "lockscreen/LockFeedServer.h"
#include "lockscreen/LockSaverView.h"
#include "media/Bars.h"
#include "platform/files/Defaults.h"
#include "platform/x11/SaverWindow.h"
#include "settings/SettingsData.h"
#include "trackers/ActivityRings.h"

#include <QApplication>

#include <cstdio>

namespace LockSaver {

namespace {
// The bars move on their own wave: a saver listens to no sound server.
class NoMeter : public Bars::Meter {
public:
    void retain() override {}
    void release() override {}
    bool running() const override { return false; }
    double band(int) const override { return 0; }
};
} // namespace

int main(int argc, char** argv) {
    const std::optional<WId> window = SaverWindow::parseId(qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    if (!window) {
        std::fprintf(stderr, "lumbra-lock-saver: XSCREENSAVER_WINDOW names no window. It runs as xsecurelock's "
                             "saver: XSECURELOCK_SAVER=<this program> xsecurelock\n");
        return 2;
    }
    // The locker's own X display, whatever platform the caller's environment names.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt picks its platform while the application object is built, so the variable above has to be
    // set before this.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumbra-lock-saver"));
    // Settings come from the feed and stay in the throw-away layer: none is written to the file.
    Defaults::shared().beginOverlay();
    registerSettingDefaults();
    // Static, so the meter outlives the view and the bars in it, which are destroyed when main
    // returns.
    static NoMeter meter;
    Bars::setMeter(&meter);

    // Only the widget and outline functions are filled in; the readings reach the view through
    // apply.
    LockFeed base;
    base.bars = [](QWidget* parent) -> QWidget* { return new Bars(true, false, false, parent); };
    base.outline = [](const QRectF& rect, double top, double bottom) { return NotchShape{top, bottom}.path(rect); };
    // The array holds move, type and focus in that order, just as lockFeedSnapshot fills it.
    LockSaverView view(base, [](const std::array<double, 3>& p, double side, QWidget* parent) -> QWidget* {
        return new ActivityRings(ActivityRings::Progress{p[0], p[1], p[2]}, side, parent);
    });
    if (!SaverWindow::embed(&view, *window)) {
        std::fprintf(stderr, "lumbra-lock-saver: there is no window %llu on this display\n",
                     static_cast<unsigned long long>(*window));
        return 2;
    }
    if (const std::optional<QRect> place = SaverWindow::onRoot(*window)) view.setPlace(*place);
    LockFeedClient client(LockFeedServer::socketPath());
    // Connected before start, so the first snapshot is not missed. The client is declared after
    // the view and so is destroyed before it.
    QObject::connect(&client, &LockFeedClient::received, &view, &LockSaverView::apply);
    QObject::connect(&client, &LockFeedClient::lost, &view, &LockSaverView::clear);
    client.start();
    return app.exec();
}

} // namespace LockSaver
