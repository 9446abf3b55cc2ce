#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Files parked on the notch, ready to be dragged out again. Not built yet: nothing is kept.
class Shelf : public QObject {
    Q_OBJECT
public:
    static Shelf& shared();

    // Whether the shelf keeps what it is given. Until it does, no one hands it files: drops are
    // refused and captures say where they were saved instead. Tests of those paths turn it on.
    bool available() const { return m_available; }
    void setAvailable(bool on) { m_available = on; }

    // Adds the files that are not on the shelf yet.
    void add(const QList<QUrl>& urls);

private:
    bool m_available = false;
};
