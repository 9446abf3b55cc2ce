#pragma once

#include <QString>

// The texts of the About pane's header row ("aboutHeader"); the settings window draws them under
// the program's icon.
struct AboutHeaderContent {
    QString name;
    QString tagline;
    QString version; // "Version " and the program's version, "dev" when it has none

    static AboutHeaderContent current();
    static QString versionText(const QString& version);
};
