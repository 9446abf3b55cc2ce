#include "tools/PinnedApps.h"

#include "core/NotchModel.h"
#include "platform/apps/AppIdentity.h"
#include "platform/apps/AppIndex.h"
#include "platform/apps/RunningApps.h"
#include "platform/files/Defaults.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QtConcurrent>

namespace {

const QString kKey = QStringLiteral("header.pinnedApps");
const QString kFilter = QStringLiteral("Applications (*.desktop)");

QIcon fallbackIcon() {
    static const QIcon icon = [] {
        QPixmap pixmap(64, 64);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::draw(p, "app", QRectF(pixmap.rect()), 56, Look::secondaryText());
        p.end();
        return QIcon(pixmap);
    }();
    return icon;
}

// Whether a running application is the one of the entry: named by its id, or by an identifier
// whose Linux names include it.
bool runs(const RunningApps::App& app, const QString& id) {
    if (!app.bundleID) return false;
    if (*app.bundleID == id) return true;
    return AppIdentity::linuxNames(*app.bundleID).contains(id);
}

QString pickWithDialog(const QString& folder, const QString& filter) {
    QFileDialog dialog(nullptr, QStringLiteral("Pin an Application"), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Above the island, which stays open behind it.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

} // namespace

PinnedApps& PinnedApps::shared() {
    static PinnedApps* instance = new PinnedApps;
    return *instance;
}

PinnedApps::PinnedApps(QObject* parent) : QObject(parent), m_picker(pickWithDialog) {
    connect(&AppIndex::shared(), &AppIndex::changed, this, &PinnedApps::changed);
    m_opener = [](const DesktopEntries::Entry& entry) {
        // Asking the window manager blocks on its replies: a worker does it.
        (void)QtConcurrent::run([entry] {
            for (const RunningApps::App& app : RunningApps::list())
                if (runs(app, entry.id) && RunningApps::activate(app)) return;
            DesktopEntries::launch(entry);
        });
    };
}

QStringList PinnedApps::stored() {
    // Not trimmed: " x" is not "x".
    return Defaults::shared().stringOr(kKey, {}).split(',', Qt::SkipEmptyParts);
}

QStringList PinnedApps::ids() {
    const AppIndex& index = AppIndex::shared();
    QStringList out = stored();
    if (index.ready()) out.removeIf([](const QString& id) { return !entry(id); });
    return out;
}

void PinnedApps::toggle(const QString& id) {
    QStringList list = ids();
    if (const qsizetype at = list.indexOf(id); at >= 0)
        list.removeAt(at);
    else
        list << id;
    Defaults::shared().set(kKey, list.join(','));
}

std::optional<DesktopEntries::Entry> PinnedApps::entry(const QString& id) {
    // A piece with a space or a slash names no entry, even if a file of that name existed.
    if (!DesktopEntries::validId(id)) return std::nullopt;
    return AppIndex::shared().find(id);
}

QString PinnedApps::name(const QString& id) {
    const auto e = entry(id);
    return e && !e->name.isEmpty() ? e->name : id;
}

QIcon PinnedApps::icon(const QString& id) {
    if (const auto it = m_icons.constFind(id); it != m_icons.constEnd()) return *it;
    QIcon icon;
    if (const auto e = entry(id); e && !e->icon.isEmpty()) {
        if (QDir::isAbsolutePath(e->icon)) {
            if (QFileInfo(e->icon).isFile()) icon = QIcon(e->icon);
        } else if (QIcon::hasThemeIcon(e->icon)) {
            icon = QIcon::fromTheme(e->icon);
        }
    }
    if (icon.isNull()) icon = fallbackIcon();
    // Before the index is read an installed application would keep the fallback for good.
    if (AppIndex::shared().ready()) m_icons.insert(id, icon);
    return icon;
}

void PinnedApps::open(const QString& id) {
    const auto e = entry(id);
    if (!e) return;
    NotchModel::shared().close();
    if (m_opener) m_opener(*e);
}

QString PinnedApps::chooserFolder() {
    const QStringList folders = DesktopEntries::folders();
    for (const QString& f : folders)
        if (QFileInfo(f).isDir()) return f;
    return QDir::homePath();
}

QString PinnedApps::idForFile(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    QString id = QFileInfo(file).fileName();
    for (const QString& folder : DesktopEntries::folders()) {
        const QString root = QDir::cleanPath(QDir(folder).absolutePath()) + '/';
        if (file.startsWith(root)) {
            id = file.mid(root.size());
            id.replace('/', '-');
            break;
        }
    }
    return id.endsWith(QLatin1String(".desktop")) ? id.chopped(8) : id;
}

void PinnedApps::choose(QWidget* parent) {
    Q_UNUSED(parent);
    if (!m_picker) return;
    // The island stays open behind the dialog, as behind a menu.
    NotchModel& island = NotchModel::shared();
    island.setMenuOpen(true);
    const QString path = m_picker(chooserFolder(), kFilter);
    island.setMenuOpen(false);
    if (path.isEmpty()) return;
    const QString id = idForFile(path);
    // Only an application the index has: anything else would be pinned and never shown.
    if (!entry(id)) return;
    if (!ids().contains(id)) toggle(id);
}
