#pragma once

#include "platform/apps/RunningApps.h"
#include "platform/net/UnixSocketServer.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class NotchModel;
class PeerWatch;
struct IslandOverlay;
class DelayedWork;

// The bridge to a command-line coding agent (Claude Code). The agent runs a hook script with each
// hook event on its standard input; the script posts the event to a local socket in the support
// folder and prints what comes back. Notifications become a short island message; a permission
// request waits in a queue, shown as the approval island, until the user decides, the agent goes
// away or 110 s pass, and is answered at most once. Everything but reading the socket and its
// JSON runs on the main thread.
class AgentHook : public QObject {
    Q_OBJECT
public:
    // One question of the agent's question tool.
    struct Question {
        struct Option {
            QString label;
            QString note;
            bool operator==(const Option&) const = default;
        };
        // What the island holds: a request with more questions, or a question with more options,
        // goes back to the terminal; longer texts are shown cut with "…" (the reply keeps them whole).
        static constexpr qsizetype kMostQuestions = 8;
        static constexpr qsizetype kMostOptions = 16;
        static constexpr qsizetype kTextChars = 1000;
        static constexpr qsizetype kHeaderChars = 40;
        static constexpr qsizetype kLabelChars = 300;
        static constexpr qsizetype kNoteChars = 600;

        QString text;
        QString header;
        QList<Option> options; // never empty
        bool multi = false;
        bool operator==(const Question&) const = default;

        // The questions of the tool's input, in order; entries without a question text, without a
        // usable option or with more than kMostOptions are left out. None for more than
        // kMostQuestions entries.
        static QList<Question> parse(const QJsonObject& input);
        // An option's label without its last "(Recommended)" (any letter case), trimmed, and whether
        // it had one; a label that is only the marker stays whole.
        static std::pair<QString, bool> split(const QString& label);
        // The height of text wrapped in a box of that width, in the interface font at that pixel
        // size and weight with that spacing between lines: whole lines, leading included, rounded
        // up, plus 1.
        static double lines(const QString& text, double size, QFont::Weight weight, double width, double spacing);
        // What the question island needs for this question: its title row, text and options.
        double height(int count) const;
    };

    enum class Answer { Allow, Always, Deny };

    // One pending permission request.
    struct Request {
        QUuid id = QUuid::createUuid();
        // The waiting connection's descriptor, -1 for none (a sample).
        int fd = -1;
        // The agent's process from the request, when it is an ancestor of the caller; else 0.
        qint32 pid = 0;
        QString project;
        QString title;
        QString detail;
        // The agent's suggested permission rule, offered by "Always Allow".
        std::optional<QJsonObject> rule;
        QJsonObject input;
        QList<Question> questions;
        QDateTime since;
        // The application "Terminal" brings forward, found while the agent's processes still ran.
        std::optional<RunningApps::App> owner;

        // Points the request's island needs below the notch: the approval's fixed rows, or the
        // tallest of its questions.
        double height() const;
        bool operator==(const Request& other) const { return id == other.id; }
    };

    // A request as it reaches the main thread: read and looked into on the socket's pool.
    struct Arrival {
        QByteArray body;
        // The body as a JSON object, read on the pool; when unset the main thread reads the body.
        std::optional<QJsonObject> event;
        qint32 pid = 0;
        std::optional<RunningApps::App> owner;
        std::unique_ptr<UnixConnection> connection;
    };

    // How the running applications are reached; tests replace it. Both are called off the main
    // thread.
    struct Apps {
        std::function<QList<RunningApps::App>()> list;
        std::function<bool(const RunningApps::App&)> activate;
        static Apps system();
    };

    static AgentHook& shared();
    explicit AgentHook(NotchModel& island, QObject* parent = nullptr);
    ~AgentHook() override;
    // The request overlay, as tall as its request asks up to a limit.
    static IslandOverlay islandOverlay();

    // The script the agent runs: seven lines that find the socket from the environment alone.
    static QByteArray script();
    // Writes the script to path unless it already holds exactly that text, making missing folders,
    // and sets its mode to 0700 in any case. False, with the reason, when the file does not end up
    // holding the script with that mode; callers must not announce the path then.
    static bool writeScript(const QString& path, QString* error = nullptr);
    // Writes the script into the support folder and listens on its socket. Once, at launch.
    void start();

    // The socket's side, on its pool: the agent's process from "X-Pid", trusted only when it is an
    // ancestor of the caller, and the application that owns them.
    static Arrival arrive(UnixSocketServer::Request request, std::unique_ptr<UnixConnection> connection,
                          const Apps& apps);
    // "X-Pid" as a decimal 32-bit number with an optional sign; 0 when missing or not one.
    static qint32 claimedPid(const QHash<QString, QString>& headers);

    // Main thread: decides what becomes of an arrived hook event.
    void received(Arrival arrival);

    // Waiting requests in arrival order; the first is shown.
    const QList<Request>& queue() const { return m_queue; }
    const std::optional<Request>& current() const { return m_current; }
    // A plain assignment (samples): no connection is opened or closed.
    void setQueue(QList<Request> queue);

    // The island's answers; each request is answered once, later calls do nothing.
    void decide(const Request& request, Answer answer);
    void reply(const Request& request, const QMap<QString, QString>& answers);
    // Answers empty and brings the agent's terminal forward.
    void handBack(const Request& request);
    // Brings the application forward; nothing without one.
    void jump(const std::optional<RunningApps::App>& owner) const;

    // How long a request waits unanswered.
    double requestSeconds() const { return m_requestSeconds; }
    void setRequestSeconds(double seconds) { m_requestSeconds = seconds; }
    void setApps(Apps apps) { m_apps = std::move(apps); }

    // The island's title and detail for a tool call.
    static std::pair<QString, QString> describe(const QString& tool, const QJsonObject& input,
                                                const std::optional<QString>& cwd);
    // The reply bodies: a decision, and the answers to the question tool.
    static QByteArray decision(Answer answer, const std::optional<QJsonObject>& rule);
    static QByteArray answered(const QJsonObject& input, const QMap<QString, QString>& answers);

signals:
    void queueChanged();
    void currentChanged();

private:
    struct Pending {
        PeerWatch* watch = nullptr;
        std::shared_ptr<DelayedWork> timeout;
    };
    // Ends a request once: writes the reply when there is one, closes its connection, takes it off
    // the queue.
    void finish(QUuid id, bool answer, const std::optional<QByteArray>& body = std::nullopt);
    void publish();
    void flash(const QString& symbol, const QString& text, const std::optional<RunningApps::App>& owner);

    NotchModel& m_island;
    QList<Request> m_queue;
    std::optional<Request> m_current;
    QHash<QUuid, Pending> m_pending;
    double m_requestSeconds = 110;
    Apps m_apps = Apps::system();
    std::unique_ptr<UnixSocketServer> m_server;
};
