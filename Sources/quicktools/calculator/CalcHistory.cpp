/*
 * Reads the stored list once in the constructor; after that each setEntries() updates memory, then
 * the store, then emits, so a slot of entriesChanged already sees the new entries.
 */
#include "quicktools/calculator/CalcHistory.h"

#include "platform/files/Defaults.h"
#include "quicktools/StoredList.h"

namespace {
const QString kKey = QStringLiteral("calc.history");
}

CalcHistory& CalcHistory::shared() {
    static CalcHistory* history = new CalcHistory(Defaults::shared());
    return *history;
}

CalcHistory::CalcHistory(Defaults& store, QObject* parent)
    : QObject(parent), m_store(store), m_entries(storedTextList(store.object(kKey)).mid(0, kStored)) {}

void CalcHistory::setEntries(const QStringList& entries) {
    m_entries = entries;
    m_store.set(kKey, QStringList(m_entries.mid(0, kStored)));
    emit entriesChanged();
}

QString CalcHistory::answer(const QString& entry) {
    // "2+3 = 5" splits into "2+3 " and " 5"; an entry without "=" comes back whole, apart from the
    // trimming.
    const QStringList pieces = entry.split(QLatin1Char('='), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.last().trimmed();
}
