#include "app/Workspace.h"

#include "media/AppVolumes.h"
#include "media/Calls.h"
#include "media/SystemMedia.h"
#include "platform/apps/AppIdentity.h"
#include "platform/base/Clock.h"
#include "platform/base/HandBack.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QWidget>
#include <QtConcurrent>

namespace {

constexpr qint64 kFreshMs = 1000;
constexpr int kIconPixels = 64; // drawn at 24 points, sharp at two device pixels a point and more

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

SystemMedia::RunningApp forMedia(const RunningApps::App& app) { return {app.name, app.bundleID}; }

// The system's running applications as the now-playing stream asks about them.
class MediaLookup : public SystemMedia::AppLookup {
public:
    std::optional<SystemMedia::RunningApp> regularWithPid(qint32 pid) const override {
        if (auto app = RunningApps::withPid(pid)) return forMedia(*app);
        return std::nullopt;
    }
    std::optional<SystemMedia::RunningApp> firstWithBundleID(const QString& bundleID) const override {
        if (auto app = RunningApps::firstWithBundleID(bundleID)) return forMedia(*app);
        return std::nullopt;
    }
};

} // namespace

// The main thread's view of the running applications' icons by display name.
struct Workspace::IconBoard {
    QHash<QString, QString> iconByName; // first application of each name
    QHash<QString, QImage> images;      // by icon name
    std::optional<QDateTime> listedAt;
    bool pending = false;
};

Workspace::Workspace(Lister list, Activator activate)
    : m_list(std::move(list)), m_activate(std::move(activate)), m_board(std::make_shared<IconBoard>()) {}

void Workspace::refreshIcons() {
    IconBoard& b = *m_board;
    if (b.pending) return;
    if (b.listedAt) {
        const qint64 age = b.listedAt->msecsTo(now());
        if (age >= 0 && age < kFreshMs) return;
    }
    b.pending = true;
    // The answer lands on a later turn, never inside the paint that asked.
    const auto listing = QtConcurrent::run([list = m_list] {
        QHash<QString, QString> icons;
        for (const RunningApps::App& app : list())
            if (!icons.contains(app.name)) icons.insert(app.name, app.iconName);
        return icons;
    });
    handBack(listing, QCoreApplication::instance(), [board = m_board](const QHash<QString, QString>& icons) {
        IconBoard& b = *board;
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
void Workspace::activateFirst(std::function<bool(const RunningApps::App&)> matches, std::function<void()> otherwise) {
    (void)QtConcurrent::run(
        [list = m_list, activate = m_activate, matches = std::move(matches), otherwise = std::move(otherwise)] {
            for (const RunningApps::App& app : list())
                if (matches(app)) {
                    activate(app);
                    return;
                }
            otherwise();
        });
}

QImage Workspace::runningIcon(const QString& name) {
    refreshIcons();
    IconBoard& b = *m_board;
    const auto it = b.iconByName.constFind(name);
    if (it == b.iconByName.constEnd()) return {};
    auto image = b.images.constFind(*it);
    if (image == b.images.constEnd()) image = b.images.insert(*it, load(*it));
    return *image;
}

QIcon Workspace::icon(const QString& bundleID) { return Calls::icon(bundleID); }

void Workspace::activateNamed(const QString& name) {
    activateFirst([name](const RunningApps::App& app) { return app.name == name; }, [] {});
}

void Workspace::open(const QString& bundleID) {
    activateFirst([bundleID](const RunningApps::App& app) { return app.bundleID == bundleID; },
                  [bundleID] { AppIdentity::launch(bundleID); });
}

void Workspace::install() {
    static const MediaLookup lookup;
    SystemMedia::installAppLookup(&lookup);
    static Workspace* workspace = new Workspace;
    Applications::install(workspace);
    AppVolumes::shared().runningApps = [] {
        QList<AppVolumes::RunningApp> out;
        for (const RunningApps::App& app : RunningApps::list())
            out.append({app.pid, app.bundleID.value_or(QString()), app.name, app.iconName});
        return out;
    };
}
