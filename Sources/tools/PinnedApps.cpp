#include "tools/PinnedApps.h"

#include "core/NotchModel.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QtConcurrent>

namespace {
const QString kKey = QStringLiteral("header.pinnedApps");
}

PinnedApps& PinnedApps::shared() {
    static PinnedApps* instance = new PinnedApps;
    return *instance;
}

PinnedApps::PinnedApps(QObject* parent) : QObject(parent) {}

QStringList PinnedApps::ids() {
    QStringList out;
    for (const QString& piece : Defaults::shared().stringOr(kKey, {}).split(',', Qt::SkipEmptyParts)) {
        const QString id = piece.trimmed();
        if (!id.isEmpty()) out << id;
    }
    return out;
}

void PinnedApps::toggle(const QString& id) {
    QStringList list = ids();
    if (list.contains(id))
        list.removeAll(id);
    else
        list << id;
    Defaults::shared().set(kKey, list.join(','));
}

std::optional<DesktopEntries::Entry> PinnedApps::entry(const QString& id) {
    if (const auto it = m_entries.constFind(id); it != m_entries.constEnd()) return *it;
    lookUp(id, false);
    return std::nullopt;
}

QString PinnedApps::name(const QString& id) {
    const auto e = entry(id);
    return e && !e->name.isEmpty() ? e->name : id;
}

QIcon PinnedApps::icon(const QString& id) {
    if (const auto it = m_icons.constFind(id); it != m_icons.constEnd()) return *it;
    const auto e = entry(id);
    if (!known(id)) return {};
    QIcon icon;
    if (e && !e->icon.isEmpty()) icon = QDir::isAbsolutePath(e->icon) ? QIcon(e->icon) : QIcon::fromTheme(e->icon);
    m_icons.insert(id, icon);
    return icon;
}

void PinnedApps::open(const QString& id) {
    if (!known(id)) {
        lookUp(id, true);
        return;
    }
    if (const auto e = m_entries.value(id)) launch(*e);
}

void PinnedApps::launch(const DesktopEntries::Entry& entry) {
    NotchModel::shared().close();
    DesktopEntries::launch(entry);
}

void PinnedApps::lookUp(const QString& id, bool launchIt) {
    if (launchIt) m_launchWhenFound << id;
    if (m_looking.contains(id)) return;
    m_looking << id;
    // Reads the application folders: off the main thread.
    QtConcurrent::run([id] {
        return DesktopEntries::find(id);
    }).then(this, [this, id](std::optional<DesktopEntries::Entry> found) {
        m_looking.remove(id);
        m_entries.insert(id, found);
        const bool launchNow = m_launchWhenFound.remove(id);
        emit resolved(id);
        if (launchNow && found) launch(*found);
    });
}
