/*
 * Picks a display name for the real user id, falling back to $USER without a database entry.
 */
#include "platform/session/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

namespace UserAccount {

QString fullName(const QString& gecos, const QString& login) {
    // "Guest User,Room 5" gives "Guest User"; ",Room 5" gives the login.
    const QString first = gecos.section(QLatin1Char(','), 0, 0).trimmed();
    return first.isEmpty() ? login : first;
}

QString fullName() {
    if (const passwd* pw = getpwuid(getuid()))
        return fullName(QString::fromLocal8Bit(pw->pw_gecos ? pw->pw_gecos : ""),
                        QString::fromLocal8Bit(pw->pw_name ? pw->pw_name : ""));
    return qEnvironmentVariable("USER");
}

} // namespace UserAccount
