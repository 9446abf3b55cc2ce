/*
 * Pairs the fixed name and tag line with a version line read from QCoreApplication at each call.
 */
#include "settings/AboutHeaderContent.h"

#include <QCoreApplication>

QString AboutHeaderContent::versionText(const QString& version) {
    // Only the blank test trims: "1.2" gives "Version 1.2" and "  " gives "Version dev".
    return QStringLiteral("Version ") + (version.trimmed().isEmpty() ? QStringLiteral("dev") : version);
}

AboutHeaderContent AboutHeaderContent::current() {
    return {QStringLiteral("Lumbra"), QStringLiteral("Your notch, put to work"),
            versionText(QCoreApplication::applicationVersion())};
}
