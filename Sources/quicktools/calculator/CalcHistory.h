#pragma once

#include <QObject>
#include <QStringList>

class Defaults;

// The calculator's past calculations, newest first, each "input = answer". Every assignment
// stores the first 50 under "calc.history"; the list in memory keeps them all until the next
// launch, which reads at most 50.
class CalcHistory : public QObject {
    Q_OBJECT
public:
    static CalcHistory& shared();
    explicit CalcHistory(Defaults& store, QObject* parent = nullptr);

    const QStringList& entries() const { return m_entries; }
    void setEntries(const QStringList& entries);
    // The answer an entry copies: the text after its last "=", trimmed.
    static QString answer(const QString& entry);

    static constexpr int kStored = 50;

signals:
    void entriesChanged();

private:
    Defaults& m_store;
    QStringList m_entries;
};
