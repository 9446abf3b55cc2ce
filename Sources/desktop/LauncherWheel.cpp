/*
 * Loads a list of applications on a worker thread and shows it as a round popup centred under the
 * notch. show() starts the load, present() builds the panel on the main thread when the result
 * arrives, and a click, a key or the popup closing itself ends in hide(). g_panel and g_loading
 * together keep a second wheel from being started.
 */
#include "desktop/LauncherWheel.h"

#include "core/NotchModel.h"
#include "desktop/WheelView.h"
#include "platform/files/Defaults.h"
#include "platform/x11/TranslucentWindow.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace LauncherWheel {

namespace {

std::function<QStringList()> g_pinned;
// Becomes null by itself when the panel is deleted, which closing it brings about.
QPointer<QWidget> g_panel;
// Covers the time between show() and present(), when there is no panel yet to tell that a wheel is
// on its way.
bool g_loading = false;

// A popup: it holds the pointer and keyboard while shown, so a click outside closes it (and is
// taken by it) and Escape reaches it before any other window.
class WheelPanel : public QWidget {
public:
    explicit WheelPanel(QList<WheelApp> apps) : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new WheelView(std::move(apps), this);
        layout->addWidget(view);
        setFixedSize(WheelView::kSize, WheelView::kSize);
        // Round on any desktop: the window is cut to its disc.
        new TranslucentWindow(this, [] {
            QPainterPath disc;
            disc.addEllipse(QRectF(0, 0, WheelView::kSize, WheelView::kSize));
            return std::optional<QRegion>(TranslucentWindow::regionOf(disc));
        });
        QObject::connect(view, &WheelView::clicked, this, [](const WheelApp& app) {
            // The popup lets go of the pointer and keyboard before the other application comes
            // forward. Qt deletes a closed widget later, so this handler can finish.
            hide();
            if (app.running)
                RunningApps::activate(*app.running);
            else if (app.entry)
                DesktopEntries::launch(*app.entry);
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The wheel holds the keyboard, so its own shortcut arrives here and closes it too.
        const bool own = event->key() == Qt::Key_L && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ==
                                                          (Qt::ControlModifier | Qt::AltModifier);
        if (event->key() == Qt::Key_Escape || own) {
            event->accept();
            hide();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        // A click outside closes the popup without going through hide(), so g_panel is cleared
        // from here. When hide() itself closed the panel, g_panel is already null and nothing runs
        // twice.
        if (g_panel == this) LauncherWheel::hide();
    }

private:
    static void hide() { LauncherWheel::hide(); }
};

void present(QList<WheelApp> apps) {
    g_loading = false;
    if (g_panel) return;
    auto* panel = new WheelPanel(std::move(apps));
    const NotchModel& model = NotchModel::shared();
    const QRectF s = model.screen();
    // Half the wheel's width left of the screen's centre, and 6 below the notch.
    panel->move(int(s.center().x() - WheelView::kSize / 2.0), int(s.top() + model.notch().height() + 6));
    g_panel = panel;
    panel->show();
}

} // namespace

QWidget* panel() { return g_panel; }

void setPinnedApps(std::function<QStringList()> source) { g_pinned = std::move(source); }

void show() {
    if (!Defaults::shared().boolValue("launcherWheel") || g_panel || g_loading) return;
    g_loading = true;
    // Asked on the calling thread; the worker gets its own copy of the list.
    const QStringList pinned = g_pinned ? g_pinned() : QStringList();
    auto* watcher = new QFutureWatcher<QList<WheelApp>>;
    // Connected before setFuture(), so a load that finishes at once is not missed. The watcher has
    // no parent and deletes itself here.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher] {
        watcher->deleteLater();
        present(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([pinned] {
        return WheelApp::load(
            pinned, RunningApps::list(), [](const QString& p) { return DesktopEntries::read(p); },
            QCoreApplication::applicationPid());
    }));
}

void hide() {
    QWidget* panel = g_panel;
    // Cleared before close(), because closing sends a hide event that would otherwise call back
    // into this function.
    g_panel = nullptr;
    if (panel) panel->close();
}

} // namespace LauncherWheel
