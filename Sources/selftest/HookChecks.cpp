/*
 * Exercises the permission hook in two parts: value checks that feed JSON to AgentHook and compare
 * what comes back, and an exchange that runs the hook script against a socket server living inside
 * this process. In the exchange the request goes from the script to the server's handler, which
 * notes the tool name in a Box and sends back an allow decision. The two entries that run the
 * script share one temporary home, made by the round trip and dropped by the entry after it, so
 * they have to run in list order.
 */
#include "selftest/CheckLists.h"

#include "agents/AgentHook.h"
#include "diagnostics/CheckFixtures.h"
#include "platform/files/Support.h"
#include "platform/net/UnixSocketServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <memory>

namespace Checks {

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object, so a bad
// reply shows up as missing values in the comparison and not as an error here.
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// The decision object of a reply, empty when any step is not an object.
QJsonObject decisionOf(const QByteArray& reply) {
    return json(reply).value("hookSpecificOutput").toObject().value("decision").toObject();
}

// Compares the title in full, but the detail only when one is given: passing {} for the detail, as
// the Edit check does, pins the title alone.
bool describes(const QString& tool, const QByteArray& input, const std::optional<QString>& cwd, const QString& title,
               const std::optional<QString>& detail) {
    const auto [t, d] = AgentHook::describe(tool, json(input), cwd);
    return t == title && (!detail || d == *detail);
}

// What the fake server heard: the tool name of the last event, written on the server's pool.
class Box {
public:
    // The handler writes from a pool thread while the check reads from its own, and a QString may
    // not be read during a write, so both sides take the lock.
    void set(const QString& text) {
        QMutexLocker lock(&m_lock);
        m_text = text;
    }
    // The returned copy is made before the lock is released, so the caller holds a string of its
    // own.
    QString get() {
        QMutexLocker lock(&m_lock);
        return m_text;
    }

private:
    QMutex m_lock;
    QString m_text;
};

} // namespace

QList<Check> hookBridgeChecks() {
    return {
        Check::that("hook: describe Bash",
                    [] { return describes("Bash", R"({"command":"ls -la"})", "/p", "Run a command", "ls -la"); }),
        Check::that("hook: path relative to the project",
                    [] { return describes("Edit", R"({"file_path":"/p/src/a.txt"})", "/p", "Edit src/a.txt", {}); }),
        Check::that("hook: MCP tool",
                    [] {
                        // The tool name splits at the double underscores: "github" becomes the
                        // part in brackets and "create_issue" the action. The detail comes from
                        // the input's title, and no project folder is needed.
                        return describes("mcp__github__create_issue", R"({"title":"Bug"})", std::nullopt,
                                         "Use create_issue (github)", "Bug");
                    }),
        Check::that("hook: always-allow echoes the rule",
                    [] {
                        const QJsonObject rule = json(R"({"type":"addRules","behavior":"allow",
                            "destination":"localSettings","rules":[{"toolName":"Bash","ruleContent":"ls"}]})");
                        const QJsonObject d = decisionOf(AgentHook::decision(AgentHook::Answer::Always, rule));
                        // The rule goes in as a single object and has to come back wrapped in an
                        // array of one.
                        const QJsonValue added = d.value("updatedPermissions");
                        return d.value("behavior").toString() == "allow" && added.isArray() &&
                               added.toArray().size() == 1;
                    }),
        Check::that("hook: deny",
                    [] {
                        // The reply is searched as text, so this also relies on compact JSON with
                        // no space after the colon.
                        return QString::fromUtf8(AgentHook::decision(AgentHook::Answer::Deny, std::nullopt))
                            .contains(R"("behavior":"deny")");
                    }),
        Check::that("hook: AskUserQuestion answered from the island",
                    [] {
                        // Option B has no description on purpose: a missing one must not drop the
                        // option from the parsed list.
                        const QJsonObject input = json(R"({"questions":[{"question":"Pick one?","header":"H",
                            "multiSelect":false,"options":[{"label":"A","description":"a"},{"label":"B"}]}]})");
                        const QList<AgentHook::Question> questions = AgentHook::Question::parse(input);
                        // Answers are keyed by the question's full text, so the key here has to
                        // match the "question" value above exactly.
                        const QJsonObject d = decisionOf(AgentHook::answered(input, {{"Pick one?", "B"}}));
                        const QJsonObject updated = d.value("updatedInput").toObject();
                        // The size tests come first because && stops there, which keeps the
                        // indexing below within range. The updated input must carry the answers
                        // and still hold the original questions.
                        return questions.size() == 1 && questions[0].options.size() == 2 &&
                               questions[0].options[0].label == "A" && questions[0].options[1].label == "B" &&
                               AgentHook::describe("AskUserQuestion", input, std::nullopt) ==
                                   std::pair<QString, QString>("Answer a question", "Pick one?") &&
                               d.value("behavior").toString() == "allow" &&
                               updated.value("answers").toObject() == QJsonObject{{"Pick one?", "B"}} &&
                               updated.value("questions").isArray();
                    }),
        Check::that("hook: the question island grows to fit wrapped text",
                    [] {
                        AgentHook::Question wide;
                        // Repeating gives 224 characters here and 176 in the second option's
                        // description, enough to need several lines each.
                        wide.text = QStringLiteral("A long question that wraps. ").repeated(8);
                        wide.options = {{QStringLiteral("Short"), QString()},
                                        {QStringLiteral("Label"),
                                         QStringLiteral("A description that runs over several lines. ").repeated(4)}};
                        const QList<AgentHook::Question> parsed = AgentHook::Question::parse(
                            json(R"({"questions":[{"question":"Pick one?","header":"H","multiSelect":false,
                                "options":[{"label":"A","description":"a"},{"label":"B"}]}]})"));
                        // Height is compared with that of a short question at the same argument,
                        // not with a fixed figure, and has to exceed it by more than 60. The
                        // emptiness test guards first(), which needs an element.
                        return !parsed.isEmpty() && wide.height(1) > parsed.first().height(1) + 60 &&
                               AgentHook::Question::lines(QStringLiteral("One line"), 15, QFont::DemiBold, 500, 0) < 21;
                    }),
    };
}

// The checks run after this function has returned, so the home sits in a shared slot that the
// lambdas hold by copy; what one entry puts there the next one finds.
QList<Check> hookExchangeChecks() {
    // The private home lives from the round trip through the run with nobody listening.
    auto home = std::make_shared<std::unique_ptr<QTemporaryDir>>();
    // An empty string covers both a slot with no home yet and a directory that could not be
    // created. The slot is looked at on each call, so the path must be asked for after the home is
    // stored.
    const auto homePath = [home] { return *home && (*home)->isValid() ? (*home)->path() : QString(); };
    return {
        Check::that("hook: (Recommended) becomes a tag",
                    [] {
                        return AgentHook::Question::split("Keep it (Recommended)") ==
                                   std::pair<QString, bool>("Keep it", true) &&
                               AgentHook::Question::split("Plain") == std::pair<QString, bool>("Plain", false);
                    }),
        {"hook round trip",
         [home, homePath](Recorder& r) {
             *home = CheckFixtures::temporaryHome();
             const QString path = homePath();
             // The script has to be on disk before runHook is called further down.
             if (!path.isEmpty()) AgentHook::writeScript(CheckFixtures::hookScriptPath(path));
             auto box = std::make_shared<Box>();
             // These starting values stay when there is no home, so the check fails with "no
             // private home" as its reply.
             bool listening = false;
             QString reply = QStringLiteral("no private home");
             {
                 // The inner scope ends the server's life before the result is judged and before
                 // the next entry runs.
                 UnixSocketServer server;
                 const QString socket = Support::root(path) + "/agent.sock";
                 if (!path.isEmpty())
                     listening = server.listen(
                         socket, [box](UnixSocketServer::Request request, std::unique_ptr<UnixConnection> connection) {
                             // A missing or non-string name is stored as an empty string, which
                             // then fails the comparison with "Bash".
                             const QJsonValue tool = json(request.body).value("tool_name");
                             // Stored before the answer is sent, so by the time the script has
                             // received its reply the name is in the box.
                             box->set(tool.isString() ? tool.toString() : QString());
                             connection->respond(AgentHook::decision(AgentHook::Answer::Allow, std::nullopt));
                         });
                 if (!path.isEmpty())
                     reply = CheckFixtures::runHook(
                         R"({"hook_event_name":"PermissionRequest","tool_name":"Bash","tool_input":{"command":"ls"}})",
                         path);
                 // Nobody can reach the server from here on; it stops as it goes.
                 QFile::remove(socket);
             }
             // The box shows that the request reached the handler, the reply that the decision
             // travelled back; either one alone would leave half of the trip untested.
             r.check(listening && box->get() == "Bash" && reply.contains(R"("behavior":"allow")"),
                     "hook round trip (reply: " + CheckFixtures::quoted(reply) + ")");
         }},
        {"hook with Lumbra closed prints nothing and exits 0",
         [home, homePath](Recorder& r) {
             // This is the home the round trip left behind, with the script still in it but the
             // socket file removed. Without a home the check fails before the script is started.
             const QString path = homePath();
             r.check(!path.isEmpty() && CheckFixtures::runHook("{}", path).isEmpty(),
                     "hook with Lumbra closed prints nothing and exits 0");
             // Empties the shared slot, so homePath gives an empty string from here on.
             home->reset();
         }},
    };
}

} // namespace Checks
