#pragma once

#include <QObject>

// Token and cost totals of local coding-agent logs. No log scanner is connected yet.
class AIUsage : public QObject {
    Q_OBJECT
public:
    static AIUsage& shared();

    bool scanning() const { return m_scanning; }
    void refresh(bool force);
    int refreshRequests() const { return m_requests; }

private:
    bool m_scanning = false;
    int m_requests = 0;
};
