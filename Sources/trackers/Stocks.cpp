#include "trackers/Stocks.h"

Stocks& Stocks::shared() {
    static Stocks* instance = new Stocks;
    return *instance;
}

void Stocks::refreshIfStale(double) {}
