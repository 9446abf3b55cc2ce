#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QThreadPool;

// The meter of local coding-agent logs: 30 days of Claude Code and Codex tokens and their cost at
// API prices, the models by cost, the latest activity, Codex's rate limits and the agents running
// now, read on a queue of
// its own and published on the main thread in one step; and the pricing every estimate shares.
class AIUsage : public QObject {
    Q_OBJECT
public:
    struct Totals {
        qint64 tokens = 0;
        double cost = 0;
        // The token kinds and counted replies behind them, for checking the sums.
        qint64 input = 0, output = 0, cacheCreate = 0, cacheRead = 0, replies = 0;
        bool operator==(const Totals&) const = default;
        void add(const Totals& other);
    };
    // One calendar day; `date` is its local start.
    struct Day {
        QDateTime date;
        qint64 tokens = 0;
        double cost = 0;
        bool operator==(const Day&) const = default;
    };
    struct ModelCost {
        QString id;
        double cost = 0;
        bool operator==(const ModelCost&) const = default;
    };
    struct Agent {
        QString project;
        bool working = false;
        bool operator==(const Agent&) const = default;
    };
    struct Provider {
        QString name;
        QString icon;
        bool installed = false;
        bool operator==(const Provider&) const = default;
    };
    struct Activity {
        QDateTime date;
        QString model;
        QString project;
    };
    // What one transcript holds: per day key, per model, and its latest counted line.
    struct FileScan {
        QHash<QString, QHash<QString, Totals>> days;
        std::optional<std::pair<QDateTime, QString>> last;
    };
    struct CacheEntry {
        QDateTime stamp;
        qint64 size = 0;
        FileScan scan;
    };
    // What the Claude Code pass hands back to the scan.
    struct ClaudePass {
        QHash<QString, Totals> totals;
        QHash<QString, double> models;
        std::optional<Activity> latest;
    };

    // What the Codex pass hands back to the scan.
    struct CodexPass {
        QList<Day> days;
        std::optional<std::pair<QDateTime, QString>> last;
        std::optional<double> session;
        std::optional<double> weekly;
        std::optional<QDateTime> resets;
    };

    static constexpr double kThrottleSeconds = 20;
    static constexpr double kWorkingSeconds = 20;
    // A line longer than this is skipped whole, so memory stays bounded.
    static constexpr qint64 kLongestLine = qint64(64) << 20;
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
    // `home` holds the agents' folders; `agents` counts the agent processes running now.
    explicit AIUsage(QString home = {}, std::function<int()> agents = {}, QObject* parent = nullptr);

    bool scanning() const { return m_scanning; }
    // Asks for a scan: ignored while one runs and, unless forced, within 20 s of the last one.
    void refresh(bool force);
    // Every refresh asked for, taken or not.
    int refreshRequests() const { return m_requests; }
    // Blocks until the queued scan, if any, has run; its results arrive on the next turn of the
    // main thread's event loop.
    void waitForScan();

    const QList<Day>& claudeDays() const { return m_claudeDays; }
    const QList<Day>& codexDays() const { return m_codexDays; }
    const QList<ModelCost>& models() const { return m_models; }
    const std::optional<QString>& lastModel() const { return m_lastModel; }
    const std::optional<QDateTime>& lastActive() const { return m_lastActive; }
    const QList<Agent>& agents() const { return m_agents; }
    const std::optional<double>& codexSession() const { return m_codexSession; }
    const std::optional<double>& codexWeekly() const { return m_codexWeekly; }
    const std::optional<QDateTime>& codexResets() const { return m_codexResets; }
    Totals claudeToday() const;
    Totals codexToday() const;
    QList<Provider> providers() const;

    // n zero days, oldest first, the last being the day of `now`.
    static QList<Day> lastDays(int n, const QDateTime& now);
    static Totals totals(const QList<Day>& days);
    // (current, longest) runs of active days, oldest first; an idle today does not end the current.
    static std::pair<int, int> streak(const QList<bool>& active);
    // Today against last week's mean, in whole percent; none inside 5 % or without a last week.
    static std::optional<int> change(double today, double lastWeek);
    // "now", "5m ago", "3h ago", "2d ago".
    static QString ago(const QDateTime& date, const QDateTime& now);
    // One transcript's summary, read in chunks.
    static FileScan claudeFile(const QString& path, const QDateTime& now);
    // The Claude Code pass over the projects folder, through and into the cache.
    static ClaudePass claudePass(const QString& projects, const QList<Day>& window, const QStringList& keys,
                                 QHash<QString, CacheEntry>& cache, const QDateTime& now);
    // The Codex pass over its sessions folder: every log modified inside the window, oldest first,
    // read whole at fixed rates; the last rate-limit snapshot read wins.
    static CodexPass codexPass(const QString& sessions, const QList<Day>& window, const QStringList& keys,
                               const QDateTime& now);
    // The agents' rows: the latest project and whether it works, then the other sessions.
    static QList<Agent> agentRows(int running, const std::optional<Activity>& latest, const QDateTime& now);

signals:
    void changed();

public:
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
    struct Result {
        QList<Day> claudeDays, codexDays;
        QList<ModelCost> models;
        std::optional<Activity> latest;
        QList<Agent> agents;
        std::optional<double> codexSession, codexWeekly;
        std::optional<QDateTime> codexResets;
    };
    Result scan();
    void publish(Result result);

    QString m_home;
    std::function<int()> m_countAgents;
    QThreadPool* m_queue = nullptr;
    QHash<QString, CacheEntry> m_cache; // the queue's own
    QDateTime m_lastScan;
    bool m_scanning = false;
    int m_requests = 0;
    QList<Day> m_claudeDays, m_codexDays;
    QList<ModelCost> m_models;
    std::optional<QString> m_lastModel;
    std::optional<QDateTime> m_lastActive;
    QList<Agent> m_agents;
    std::optional<double> m_codexSession, m_codexWeekly;
    std::optional<QDateTime> m_codexResets;
};
