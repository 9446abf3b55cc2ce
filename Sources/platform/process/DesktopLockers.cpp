/*
 * Finds which known screen lockers are present and launches a chosen one. A fixed table is
 * searched in order against the directories of a PATH, and each hit becomes a Locker carrying
 * everything start needs: full path, arguments and its own copy of the environment.
 */
#include "platform/process/DesktopLockers.h"

#include "platform/files/ShippedFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace DesktopLockers {

namespace {
struct Known {
    const char* name;
    const char* program;
    QStringList arguments;
};
// Built on first use; the order here is the order of the result.
const QList<Known>& known() {
    static const QList<Known> list{
        {"the desktop's screen locker", "xdg-screensaver", {QStringLiteral("lock")}},
        {"xsecurelock", "xsecurelock", {}},
        {"light-locker", "light-locker-command", {QStringLiteral("-l")}},
        {"xfce4-screensaver", "xfce4-screensaver-command", {QStringLiteral("--lock")}},
        // In the foreground, so the process started is the locker itself.
        {"i3lock", "i3lock", {QStringLiteral("-n")}},
    };
    return list;
}
constexpr auto kSaverName = "lumbra-lock-saver";
} // namespace

QList<Locker> installed(const QString& path) {
    const QStringList dirs = path.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QList<Locker> out;
    // Needed because findExecutable, given an empty list, searches the PATH of this process
    // instead.
    if (dirs.isEmpty()) return out;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const Known& k : known()) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(k.program), dirs);
        if (program.isEmpty()) continue;
        Locker l{QString::fromUtf8(k.name), program, k.arguments, env};
        if (QLatin1String(k.program) == QLatin1String("xsecurelock") && !env.contains("XSECURELOCK_SAVER")) {
            const QString saver = saverModule();
            // Set in this locker's copy only; neither this program nor the other lockers see it.
            if (!saver.isEmpty()) l.environment.insert(QStringLiteral("XSECURELOCK_SAVER"), saver);
        }
        out.append(l);
    }
    return out;
}

QList<Locker> installed() { return installed(qEnvironmentVariable("PATH")); }

QString saverModule() {
    for (const QString& candidate : ShippedFiles::candidates(QString::fromLatin1(kSaverName))) {
        const QFileInfo f(candidate);
        if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
    }
    return {};
}

bool start(const Locker& locker, qint64* pid) {
    QProcess p;
    p.setProgram(locker.program);
    p.setArguments(locker.arguments);
    p.setProcessEnvironment(locker.environment);
    p.setStandardInputFile(QProcess::nullDevice());
    // Detached, so the locker keeps running when the QProcess here is destroyed, which would
    // otherwise kill it.
    return p.startDetached(pid);
}

} // namespace DesktopLockers
