/*
 * Keeps the ordered list of pinned paths, stores each change and opens a path through a
 * replaceable opener. A stored list is taken at construction; otherwise a worker collects the
 * defaults and hands them to the main thread, where they count only if no change came first. Every
 * edit builds a new list and goes through setApps, which stores it before signalling.
 */
#include "quicktools/launcher/Launcher.h"

#include "platform/apps/DesktopEntries.h"
#include "platform/apps/FileManager.h"
#include "platform/files/Defaults.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The stored list, or none when nothing (or something that is not a list of texts) is stored.
std::optional<QStringList> storedList(const Defaults& d) {
    // Asked first because a stored empty list can also read back as an invalid value; only this
    // test tells it from nothing stored.
    if (!d.hasStored(QString::fromLatin1(Launcher::kKey))) return std::nullopt;
    const QVariant v = d.object(QString::fromLatin1(Launcher::kKey));
    // A list of one comes back from the file as its one text, and an empty one as nothing.
    if (!v.isValid()) return QStringList{};
    if (v.typeId() == QMetaType::QString) return QStringList{v.toString()};
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant& item : v.toList()) {
            // One item that is not text rejects the whole list, and the launcher falls back to the
            // defaults.
            if (item.typeId() != QMetaType::QString) return std::nullopt;
            out << item.toString();
        }
        return out;
    }
    return std::nullopt;
}

void openPath(const QString& path) {
    if (QFileInfo(path).isDir()) {
        FileManager::openFolder(path);
        return;
    }
    // An entry runs its own command; handing the file to the desktop would open it in an editor.
    (void)QtConcurrent::run([path] {
        if (const std::optional<DesktopEntries::Entry> entry = DesktopEntries::read(path))
            DesktopEntries::launch(*entry);
    });
}

Launcher::Opener& opener() {
    static Launcher::Opener o = openPath;
    return o;
}

// Takes folders as well as entries: "Open" on a chosen folder accepts it instead of going into it.
class AddDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        bool allThere = !chosen.isEmpty();
        for (const QString& path : chosen) allThere = allThere && QFileInfo::exists(path);
        // QFileDialog::accept would enter a chosen folder, so when all chosen paths exist its
        // handling is skipped and the dialog closes with them.
        if (allThere)
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

} // namespace

Launcher& Launcher::shared() {
    static Launcher* instance = new Launcher(Defaults::shared(), desktopDefaults);
    return *instance;
}

Launcher::Launcher(Defaults& defaults, std::function<QStringList()> defaultApps, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
    if (const std::optional<QStringList> stored = storedList(defaults)) {
        m_apps = *stored;
        m_ready = true;
        return;
    }
    // The launcher may be destroyed while the worker runs; the guarded pointer is tested back on
    // the main thread before use.
    QPointer<Launcher> self(this);
    (void)QtConcurrent::run([self, defaultApps] {
        const QStringList apps = defaultApps ? defaultApps() : QStringList{};
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, apps] {
            if (!self || self->m_ready) return;
            self->m_ready = true;
            // The defaults are shown but not stored, so they are looked up afresh at each start
            // until the first change.
            self->m_apps = apps;
            emit self->appsChanged();
        });
    });
}

QStringList Launcher::defaultTypes() {
    return {QStringLiteral("audio/mpeg"), QStringLiteral("text/plain"), QStringLiteral("text/calendar"),
            QStringLiteral("x-scheme-handler/https")};
}

QStringList Launcher::desktopDefaults() {
    QStringList out;
    for (const QString& type : defaultTypes())
        if (const std::optional<DesktopEntries::Entry> e = DesktopEntries::defaultFor(type))
            if (!out.contains(e->path)) out << e->path;
    return out;
}

void Launcher::store() { m_defaults.set(QString::fromLatin1(kKey), m_apps); }

void Launcher::setApps(const QStringList& apps) {
    // A change before the defaults arrive replaces them.
    m_ready = true;
    const bool changed = apps != m_apps;
    m_apps = apps;
    // Stored even when nothing changed: an empty list set before the defaults arrive is thereby
    // recorded as a choice.
    store();
    // Sent last, so a listener that calls apps() sees the new list.
    if (changed) emit appsChanged();
}

void Launcher::add(const QStringList& paths) {
    QStringList next = m_apps;
    for (const QString& p : paths)
        if (!next.contains(p)) next << p;
    if (next != m_apps) setApps(next);
}

void Launcher::chooseAndAdd(QWidget* parent) {
    AddDialog dialog(parent, QStringLiteral("Add to Launcher"), QStringLiteral("/usr/share/applications"),
                     QStringLiteral("Applications (*.desktop)"));
    // The accept override above relies on Qt's own dialog rather than the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted) return;
    add(dialog.selectedFiles());
}

void Launcher::move(const QString& path, int offset) {
    const qsizetype index = m_apps.indexOf(path);
    if (index < 0) return;
    const qsizetype target = index + offset;
    // With [a, b, c], moving c by -1 gives [a, c, b]; moving a by -1 gives target -1 and changes
    // nothing.
    if (target < 0 || target >= m_apps.size()) return;
    QStringList next = m_apps;
    next.swapItemsAt(index, target);
    setApps(next);
}

void Launcher::remove(const QString& path) {
    QStringList next = m_apps;
    next.removeAll(path);
    setApps(next);
}

// An empty function brings back the built-in openPath.
void Launcher::setOpener(Opener o) { opener() = o ? std::move(o) : Opener(openPath); }

void Launcher::open(const QString& path) { opener()(path); }
