/*
 * Lists and runs the user's scripts on a private thread pool of up to four threads. A job carries
 * copies of what it needs, does the slow part on a worker and posts its result to the main thread,
 * where members change and signals go out. The runner may be gone by then, so the posted step
 * tests a guarded pointer first. run() marks a name as running and ends in a HUD and finished();
 * runForOutput() just hands its answer back.
 */
#include "quicktools/shortcuts/ShortcutsRunner.h"

#include "core/NotchModel.h"
#include "platform/files/ShortcutScripts.h"
#include "platform/process/Shell.h"

#include <QCoreApplication>
#include <QPointer>

// Allocated once and not deleted, so no destructor runs during static teardown at exit.
ShortcutsRunner& ShortcutsRunner::shared() {
    static ShortcutsRunner* instance = new ShortcutsRunner([] { return ShortcutScripts::folder(); });
    return *instance;
}

ShortcutsRunner::ShortcutsRunner(std::function<QString()> folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)) {
    // A few scripts at once; more wait their turn rather than crowd the shared pool.
    m_pool.setMaxThreadCount(4);
}

void ShortcutsRunner::setRunning(std::optional<QString> name) {
    if (m_running == name) return;
    m_running = std::move(name);
    emit runningChanged();
}

void ShortcutsRunner::load(std::function<void()> done) {
    QPointer<ShortcutsRunner> self(this);
    // The folder is looked up (and made when missing) on the worker too.
    m_pool.start([self, folderOf = m_folder, done = std::move(done)] {
        // The worker uses its own copy of the folder function, so setFolder() on the main thread
        // can't change it underneath.
        const QStringList names = ShortcutScripts::list(folderOf());
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, names, done] {
            if (!self) return;
            if (self->m_names != names) {
                self->m_names = names;
                emit self->namesChanged();
            }
            // Called even when the names did not change, so a caller can wait on it.
            if (done) done();
        });
    });
}

void ShortcutsRunner::failed(const QString& name) {
    NotchModel::shared().flash(HUD::message(QStringLiteral("exclamationmark.triangle.fill"),
                                            QStringLiteral("Couldn't run ") + name,
                                            NamedColors::color(NamedColor::Orange)),
                               3);
    emit finished(name, false);
}

void ShortcutsRunner::run(const QString& name) {
    // Refused before setRunning(), so no hourglass appears; finished(name, false) is emitted
    // before run() returns.
    if (!ShortcutScripts::plainName(name)) {
        failed(name);
        return;
    }
    setRunning(name);
    QPointer<ShortcutsRunner> self(this);
    const int timeout = m_timeoutMs;
    m_pool.start([self, folderOf = m_folder, name, timeout] {
        bool ok = false;
        // Resolved here, just before the start: the folder may have changed since the listing.
        if (const std::optional<QString> path = ShortcutScripts::resolve(folderOf(), name)) {
            const Shell::ShellResult result = Shell::runDetailed(*path, {}, timeout);
            ok = result.started && !result.timedOut && result.exitCode == 0;
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, name, ok] {
            if (!self) return;
            // Cleared before the HUD and finished(), so a slot on finished() no longer sees this
            // run as running.
            self->setRunning(std::nullopt);
            if (!ok) {
                self->failed(name);
                return;
            }
            NotchModel::shared().flash(HUD::message(QStringLiteral("checkmark.circle.fill"),
                                                    QStringLiteral("Ran ") + name,
                                                    NamedColors::color(NamedColor::Indigo)),
                                       1.5);
            emit self->finished(name, true);
        });
    });
}

void ShortcutsRunner::runForOutput(const QString& name, int timeoutMs,
                                   std::function<void(const ShortcutScripts::Output&)> done) {
    QPointer<ShortcutsRunner> self(this);
    m_pool.start([self, folderOf = m_folder, name, timeoutMs, done = std::move(done)] {
        const ShortcutScripts::Output out = ShortcutScripts::runForOutput(folderOf(), name, timeoutMs);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, out, done] {
            if (self && done) done(out);
        });
    });
}
