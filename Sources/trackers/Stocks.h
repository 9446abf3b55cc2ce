#pragma once

#include <QObject>

// The stock watch list with its intraday charts and price alerts. No quote source is connected yet.
class Stocks : public QObject {
    Q_OBJECT
public:
    static Stocks& shared();

    // Fetches every symbol's chart when the last fetch is older than maxAge seconds.
    void refreshIfStale(double maxAge);
};
