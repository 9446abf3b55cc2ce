/*
 * Writes a password file and a PAM service file named "lumbra" into a temporary folder, so that
 * pam_matrix decides logins of the current user from that file. start() gives up with false at the
 * first step that fails.
 */
#include "support/PamMatrix.h"

#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {
const char* kModule = "/usr/lib/x86_64-linux-gnu/pam_wrapper/pam_matrix.so";

bool write(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}
} // namespace

bool PamMatrix::start(const QString& password, int delayMs) {
    if (!m_dir.isValid() || !QFile::exists(kModule)) return false;
    const passwd* me = getpwuid(getuid());
    if (!me) return false;
    const QString passdb = m_dir.filePath("passdb");
    // The fields are user, password and service; the last one must match the name of the service
    // file written below.
    if (!write(passdb, QByteArray(me->pw_name) + ':' + password.toUtf8() + ":lumbra\n")) return false;
    QByteArray service;
    if (delayMs > 0) {
        const QString sleep = QStandardPaths::findExecutable("sleep");
        if (sleep.isEmpty()) return false;
        // Stands first so that it runs before the check, and is "optional" so that the check
        // decides the result. A delayMs of 1500 becomes "sleep 1.5".
        service +=
            "auth optional pam_exec.so quiet " + sleep.toUtf8() + ' ' + QByteArray::number(delayMs / 1000.0) + '\n';
    }
    service += QByteArray("auth required ") + kModule + " passdb=" + passdb.toUtf8() + '\n';
    service += QByteArray("account required ") + kModule + " passdb=" + passdb.toUtf8() + '\n';
    return write(m_dir.filePath("lumbra"), service);
}
