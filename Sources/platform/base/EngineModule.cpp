#include "platform/base/EngineModule.h"

#include "platform/files/ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <dlfcn.h>

namespace EngineModule {

namespace {

struct Loaded {
    void* handle = nullptr;
    QString failure;
};

// Neither is ever destroyed: a worker may still be opening a module (a sound playing as the program
// quits) while the process exits.
QMutex& lock() {
    static QMutex* m = new QMutex;
    return *m;
}

// Keyed by name; a failed attempt is kept too, so a missing module costs one look.
QHash<QString, Loaded>& loaded() {
    static auto* all = new QHash<QString, Loaded>;
    return *all;
}

QString programFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Before the application object exists (or in a process without one): the kernel's own link.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.canonicalFilePath();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

} // namespace

QString folder() {
    const QString program = programFolder();
    if (program.isEmpty() || !QDir::isAbsolutePath(program)) return {};
    // Beside the program in the build folder, in its private library folder once installed.
    const QStringList places = ShippedFiles::candidates(program, QStringLiteral("lumbra-modules"));
    for (const QString& place : places)
        if (QFileInfo(place).isDir()) return place;
    return places.value(0);
}

QString path(const QString& name) {
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!word.match(name).hasMatch()) return {};
    const QString dir = folder();
    if (dir.isEmpty()) return {};
    return dir + QStringLiteral("/liblumbra_") + name + QStringLiteral(".so");
}

const void* table(const QString& name, int version) {
    QMutexLocker guard(&lock());
    auto it = loaded().find(name);
    if (it == loaded().end()) {
        Loaded entry;
        const QString file = path(name);
        if (file.isEmpty()) {
            entry.failure = QStringLiteral("no module folder beside the program");
        } else if (!QFileInfo(file).isFile()) {
            entry.failure = QStringLiteral("not installed: ") + file;
        } else {
            // An absolute path: the loader searches nothing. Its own libraries stay out of the
            // program's symbol space.
            entry.handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!entry.handle) entry.failure = QString::fromLocal8Bit(dlerror());
        }
        it = loaded().insert(name, entry);
    }
    if (!it->handle) return nullptr;
    using Entry = const void* (*)(int);
    const auto entry = reinterpret_cast<Entry>(dlsym(it->handle, "lumbra_module_table"));
    if (!entry) {
        it->failure = QStringLiteral("no entry point in ") + name;
        return nullptr;
    }
    const void* t = entry(version);
    it->failure = t ? QString() : QStringLiteral("another version of ") + name;
    return t;
}

QString failure(const QString& name) {
    QMutexLocker guard(&lock());
    const auto it = loaded().constFind(name);
    return it == loaded().constEnd() ? QString() : it->failure;
}

} // namespace EngineModule
