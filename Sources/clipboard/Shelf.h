#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Files parked on the notch, ready to be dragged out again. Not built yet: nothing is kept.
class Shelf : public QObject {
    Q_OBJECT
public:
    static Shelf& shared();

    // Adds the files that are not on the shelf yet.
    void add(const QList<QUrl>& urls);
};
