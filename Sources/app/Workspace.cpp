#include "app/Workspace.h"

#include "ui/ArtworkView.h"
#include "media/AppVolumes.h"
#include "media/Calls.h"
#include "media/NowPlayingTab.h"
#include "media/SystemMedia.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent>

namespace Workspace {

namespace {

constexpr qint64 kFreshMs = 1000;
constexpr int kIconPixels = 64; // drawn at 24 points, sharp at two device pixels a point and more

struct Hooks {
    std::function<QList<RunningApps::App>()> list = &RunningApps::list;
    std::function<bool(const RunningApps::App&)> activate = &RunningApps::activate;
};
QMutex g_hooksLock;
Hooks& hooks() {
    static Hooks h;
    return h;
}
Hooks currentHooks() {
    QMutexLocker lock(&g_hooksLock);
    return hooks();
}

// The main thread's view of the running applications' icons by display name.
struct IconBoard {
    QHash<QString, QString> iconByName; // first application of each name
    QHash<QString, QImage> images;      // by icon name
    std::optional<QDateTime> listedAt;
    bool pending = false;
    quint64 generation = 0;
};
IconBoard& board() {
    static IconBoard b;
    return b;
}

QImage load(const QString& iconName) {
    if (iconName.isEmpty()) return {};
    QIcon icon;
    if (QDir::isAbsolutePath(iconName)) {
        if (QFileInfo(iconName).isFile()) icon = QIcon(iconName);
    } else {
        icon = QIcon::fromTheme(iconName);
    }
    return icon.isNull() ? QImage() : icon.pixmap(kIconPixels, kIconPixels).toImage();
}

void refreshIcons() {
    IconBoard& b = board();
    if (b.pending) return;
    if (b.listedAt) {
        const qint64 age = b.listedAt->msecsTo(now());
        if (age >= 0 && age < kFreshMs) return;
    }
    b.pending = true;
    const quint64 generation = b.generation;
    const auto list = currentHooks().list;
    QtConcurrent::run([list] {
        QHash<QString, QString> icons;
        for (const RunningApps::App& app : list())
            if (!icons.contains(app.name)) icons.insert(app.name, app.iconName);
        return icons;
    }).then(QCoreApplication::instance(), [generation](const QHash<QString, QString>& icons) {
        IconBoard& b = board();
        if (b.generation != generation) return; // a listing from before a reset
        b.pending = false;
        b.listedAt = now();
        if (icons == b.iconByName) return;
        b.iconByName = icons;
        // The peek and the tab draw the icon while painting: let them draw the new answer.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->update();
    });
}

// Off the main thread: activates the first listed application that matches, else runs `otherwise`.
void activateFirst(std::function<bool(const RunningApps::App&)> matches, std::function<void()> otherwise) {
    (void)QtConcurrent::run([h = currentHooks(), matches = std::move(matches), otherwise = std::move(otherwise)] {
        for (const RunningApps::App& app : h.list())
            if (matches(app)) {
                h.activate(app);
                return;
            }
        otherwise();
    });
}

SystemMedia::RunningApp forMedia(const RunningApps::App& app) { return {app.name, app.bundleID}; }

} // namespace

QImage runningAppIcon(const QString& name) {
    refreshIcons();
    IconBoard& b = board();
    const auto it = b.iconByName.constFind(name);
    if (it == b.iconByName.constEnd()) return {};
    auto image = b.images.constFind(*it);
    if (image == b.images.constEnd()) image = b.images.insert(*it, load(*it));
    return *image;
}

void activateNamed(const QString& name) {
    activateFirst([name](const RunningApps::App& app) { return app.name == name; }, [] {});
}

void open(const QString& bundleID) {
    activateFirst([bundleID](const RunningApps::App& app) { return app.bundleID == bundleID; },
                  [bundleID] { AppIdentity::launch(bundleID); });
}

void install() {
    SystemMedia::setAppLookup({
        [](qint32 pid) -> std::optional<SystemMedia::RunningApp> {
            if (auto app = RunningApps::withPid(pid)) return forMedia(*app);
            return std::nullopt;
        },
        [](const QString& bundleID) -> std::optional<SystemMedia::RunningApp> {
            if (auto app = RunningApps::firstWithBundleID(bundleID)) return forMedia(*app);
            return std::nullopt;
        },
    });
    Calls::setActivator(&open);
    ArtworkView::runningAppIcon = &runningAppIcon;
    NowPlayingTab::activatePlayer = &activateNamed;
    AppVolumes::shared().runningApps = [] {
        QList<AppVolumes::RunningApp> out;
        for (const RunningApps::App& app : RunningApps::list())
            out.append({app.pid, app.bundleID.value_or(QString()), app.name, app.iconName});
        return out;
    };
}

namespace Testing {

void setSource(std::function<QList<RunningApps::App>()> source) {
    {
        QMutexLocker lock(&g_hooksLock);
        hooks().list = source ? std::move(source) : &RunningApps::list;
    }
    IconBoard& b = board();
    b = IconBoard{{}, {}, std::nullopt, false, b.generation + 1};
}

void setActivator(std::function<bool(const RunningApps::App&)> activate) {
    QMutexLocker lock(&g_hooksLock);
    hooks().activate = activate ? std::move(activate) : &RunningApps::activate;
}

} // namespace Testing

} // namespace Workspace
