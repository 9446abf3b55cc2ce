#pragma once

#include "core/SummaryCard.h"
#include "platform/files/AgentCredentials.h"
#include "platform/net/UrlLoader.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <functional>
#include <optional>

class Defaults;

// The coding agent's sign-in and usage limits: the five-hour session window and the seven-day
// windows, refreshed every few minutes, with warnings on the island as a window fills up or starts
// afresh. The sign-in is the agent's own; its token only ever goes into the usage request.
class ClaudeLimits : public QObject {
    Q_OBJECT
public:
    // The largest share of a limit read as one; a window past it (or below 0) is no reading.
    static constexpr double kMostPercent = 1000;
    struct Window {
        double percent = 0; // 100 or more: the limit is reached
        std::optional<QDateTime> resets;
        bool operator==(const Window& other) const = default;
    };
    struct Report {
        std::optional<Window> session, weekly, opus;
    };
    // Shows one warning; the default puts it on the summary island.
    using Announce = std::function<void(const QString& kind, const Window& window, bool reset)>;

    static ClaudeLimits& shared();
    // A model on its own store and outlets (tests). An empty home reads the user's.
    ClaudeLimits(Defaults& defaults, Announce announce, QString home = {}, QObject* parent = nullptr);

    const std::optional<Window>& session() const { return m_session; }
    const std::optional<Window>& weekly() const { return m_weekly; }
    const std::optional<Window>& weeklyOpus() const { return m_opus; }
    const std::optional<QString>& plan() const { return m_plan; }
    const std::optional<QString>& status() const { return m_status; }
    // When the last refresh attempt started, successful or not.
    const std::optional<QDateTime>& fetched() const { return m_fetched; }

    // Starts the timed refreshes: 30 s from now, then every 300 s when the last is older than 240 s.
    void watch();
    // Starts a refresh in the background when the last attempt is older than maxAge seconds.
    void refreshIfStale(double maxAge);
    // The next refreshIfStale fetches whatever its age: a refresh the user asked for.
    void forgetFetched() { m_fetched.reset(); }
    // Warns when the window crossed 80, 90 or 100 % or a nearly used window started afresh.
    void warn(const QString& kind, const std::optional<Window>& window);

    static std::optional<Report> parse(const QByteArray& body);
    static QString resetText(const std::optional<QDateTime>& resets, const QDateTime& now);
    // The warning card; the action runs when it is clicked.
    static SummaryCard card(const QString& kind, const Window& window, bool reset, const QDateTime& now,
                            std::function<void()> action);
    // Shows the warning on the summary island for 5 s; a click opens the AI usage tab.
    // `now` is the moment the window's reset is counted from (now when left out); a preview hands
    // in the moment its sample was made, so its minutes never come out one short.
    static void announce(const QString& kind, const Window& window, bool reset, const QDateTime& now = {});
    // The sample warning of the settings window and the snapshots: a session at 82 %.
    static Window sample(const QDateTime& now);
    // The diagnostic modes' limits: the sample session and a week at 41 %. From then on this model
    // reads no sign-in and asks no service.
    void showSample(const QDateTime& now);

    // One line on the sign-in and the limits, for the "--limits-check" mode; waits up to 20 s.
    static QString diagnose();
    // The rest of the diagnose line for one answer.
    static QString describe(int status, const QString& error, const QByteArray& body);
    // A percent in its shortest form that keeps a fraction: "23.0%".
    static QString percentText(double percent);

    // Tests only: send the usage request to http://127.0.0.1:<port>; any other origin is refused.
    static bool useLoopbackOrigin(const QUrl& origin);
    // Forgets the cached sign-in so the next read goes to the agent's file.
    static void forgetSignIn();

    // Starts the agent's command for a few seconds so it renews its own sign-in; true when a
    // sign-in with an expiry in the future is readable afterwards. At most one attempt per 1800 s;
    // blocks up to about 16 s, so never on the main thread outside the limits check.
    static bool renewThroughCLI(const QString& home, bool allowed);
    // The agent's command under the home folder or in /usr/local/bin, when executable.
    static std::optional<QString> agentCommand(const QString& home);
    // Tests only: the next renewal is not held back by an earlier one.
    static void forgetRenewal();

signals:
    void changed();

private:
    bool warningsOn() const;
    bool switchOn(const QString& key) const;
    void done(quint64 attempt, const QString& status);
    bool stale(quint64 attempt);
    static UrlLoader::Request request(const QString& token);
    static std::optional<AgentCredentials::SignIn> credentials(const QString& home);

    Defaults& m_defaults;
    Announce m_announce;
    QString m_home;
    QThreadPool m_worker; // sign-in reads, off the shared pool
    std::optional<Window> m_session, m_weekly, m_opus;
    std::optional<QString> m_plan, m_status;
    std::optional<QDateTime> m_fetched;
    quint64 m_attempts = 0;
    quint64 m_published = 0;
    bool m_sample = false;
};
