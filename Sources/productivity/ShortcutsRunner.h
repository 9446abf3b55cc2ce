#pragma once

#include <QObject>
#include <QStringList>

// The user's Shortcuts: executable files listed and run by name. Not listed yet, so there are none.
class ShortcutsRunner : public QObject {
    Q_OBJECT
public:
    static ShortcutsRunner& shared();

    QStringList names() const { return m_names; }

    // Lists the Shortcuts in the background and publishes their names.
    void load();

signals:
    void namesChanged();

private:
    QStringList m_names;
};
