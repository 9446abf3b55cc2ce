#pragma once

#include <QDateTime>
#include <QObject>
#include <optional>

// Package updates. No package source is connected yet, so a check never starts.
class Updates : public QObject {
    Q_OBJECT
public:
    static Updates& shared();

    std::optional<QDateTime> lastCheck() const { return m_lastCheck; }
    // Starts a check when the last one is missing or older than an hour.
    void checkIfStale();
    int staleChecks() const { return m_staleChecks; }

private:
    std::optional<QDateTime> m_lastCheck;
    int m_staleChecks = 0;
};
