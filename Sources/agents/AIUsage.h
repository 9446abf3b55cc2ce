#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

// Token and cost totals of local coding-agent logs, and the pricing every estimate of them shares.
// No log scanner is connected yet.
class AIUsage : public QObject {
    Q_OBJECT
public:
    // Dollars per million tokens.
    struct Price {
        double input = 0;
        double output = 0;
        double cacheRead = 0;
        bool operator==(const Price&) const = default;
    };
    // The tokens of one reply and what they would cost at API rates.
    struct Cost {
        qint64 tokens = 0;
        double dollars = 0;
        bool operator==(const Cost&) const = default;
    };

    static AIUsage& shared();

    bool scanning() const { return m_scanning; }
    void refresh(bool force);
    int refreshRequests() const { return m_requests; }

    // The first row of the price table whose prefix the model starts with; the default row else.
    static Price price(const QString& model);
    // One reply's "usage" record priced for its model; none without tokens or for a model whose name
    // starts with "<" (the agent's own synthetic replies). Safe on any thread.
    static std::optional<Cost> cost(const QJsonObject& usage, const QString& model);
    // "245.9M", "1.6B", "870"; a value just under a unit stays in the smaller one ("1000.0K").
    static QString compact(qint64 tokens);
    // Without the vendor prefix and the date suffix: "opus-4-5".
    static QString shortModel(const QString& model);
    // "Opus 5", "Haiku 4.5".
    static QString modelName(const QString& model);
    // Dollars as every usage view shows them: "$0" below half a cent, else two decimals.
    static QString money(double dollars);

private:
    bool m_scanning = false;
    int m_requests = 0;
};
