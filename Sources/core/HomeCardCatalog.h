#pragma once

#include <QList>
#include <QString>

// One entry of the home grid's card catalogue.
struct HomeCardEntry {
    QString id;
    QString icon; // symbol name
    QString title;
    QString subtitle; // one-line description
};

// The 40 known home cards, in catalogue order; built once, never changed.
const QList<HomeCardEntry>& homeCardCatalog();
