#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// The shortcut settings whose combination another program holds, so the global key could not be
// had: the settings rows show them as taken. Filled by the hot-key registration on every reload.
class TakenShortcuts : public QObject {
    Q_OBJECT
public:
    static TakenShortcuts& shared();

    bool taken(const QString& key) const { return m_keys.contains(key); }
    QSet<QString> keys() const { return m_keys; }
    void set(const QSet<QString>& keys);

    // "Alt+Space is used by another program", for a stored shortcut text.
    static QString message(const QString& display);

signals:
    void changed();

private:
    QSet<QString> m_keys;
};
