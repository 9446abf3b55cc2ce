#pragma once

#include <QList>
#include <QString>

// One card that the home tab can show.
struct HomeCardEntry {
    QString id;
    QString icon; // symbol name
    QString title;
    QString subtitle; // one-line description
};

// Every home card, in its fixed order. The first five are the default grid.
const QList<HomeCardEntry>& homeCardCatalog();
