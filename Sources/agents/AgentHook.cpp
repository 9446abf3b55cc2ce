/*
 * Puts permission requests and notices from Claude Code on the island and sends answers back on
 * the connection they came by. start writes the script and opens the socket; arrive parses an
 * event on the socket's pool, and a queued call hands it to received on the main thread. There the
 * event is either answered empty at once or kept: its connection in m_pending, its request in
 * m_queue under the same id. A click, a time-out and a vanished peer all end in finish, and
 * publish keeps m_current equal to the front of the queue.
 */
#include "agents/AgentHook.h"

#include "agents/ShownText.h"

#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/audio/Sounds.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "platform/net/PeerWatch.h"
#include "ui/Look.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextLayout>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

// The request overlay never grows past this, whatever its request asks.
constexpr double kMaxRequestHeight = 680;
// How long the agent's messages stay on the island.
constexpr double kHUDSeconds = 6;
// The longest project name, message, tool name and path shown; a longer one is cut with "…".
constexpr qsizetype kProjectChars = 80;
constexpr qsizetype kMessageChars = 300;
constexpr qsizetype kToolChars = 100;
constexpr qsizetype kPathChars = 300;

// The socket's path comes from the agent's own environment, so no text of ours is ever spliced into
// the shell script.
constexpr char kScript[] =
    "#!/bin/sh\n"
    "# Lumbra's Claude Code hook: hands the event to Lumbra and prints Lumbra's answer.\n"
    "# Always exits 0, so with Lumbra closed Claude Code just shows its own prompt.\n"
    "s=\"${XDG_DATA_HOME:-$HOME/.local/share}/Zorbel/agent.sock\"\n"
    "[ -S \"$s\" ] || exit 0\n"
    "/usr/bin/curl -s --max-time 115 --unix-socket \"$s\" -H \"X-Pid: $PPID\" -H \"Expect:\" --data-binary @- "
    "http://lumbra/claude 2>/dev/null\n"
    "exit 0\n";

// The User bits stand beside the Owner ones because Qt reports both for a file of the current
// user; without them the check for extra bits in writeScript would reject a correct file.
constexpr QFileDevice::Permissions kScriptMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                 QFileDevice::WriteUser | QFileDevice::ExeUser;

// The notification types that ask for the user.
const QStringList kAttention{"permission_prompt", "idle_prompt", "elicitation_dialog", "elicitation_url_dialog",
                             "agent_needs_input"};

// A missing key, a null and a number all read as an empty text, so callers that must tell these
// from a real empty text use optionalText.
QString textAt(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    return v.isString() ? v.toString() : QString();
}

std::optional<QString> optionalText(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

// A list whose every element is an object, else none.
std::optional<QList<QJsonObject>> objects(const QJsonValue& value) {
    // An empty array passes and gives an empty list, which differs from none.
    if (!value.isArray()) return std::nullopt;
    QList<QJsonObject> out;
    for (const QJsonValue& v : value.toArray()) {
        // One wrong element voids the whole list and is not skipped, so a caller never works on
        // part of it.
        if (!v.isObject()) return std::nullopt;
        out << v.toObject();
    }
    return out;
}

// The last component of a folder path, trailing slashes aside.
QString lastComponent(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    // The root is all that is left of "/" after the loop and would otherwise come out empty.
    // "/w/app//" becomes "/w/app" and then "app"; a name without a slash is returned whole, as -1
    // + 1 is 0.
    if (path == QStringLiteral("/")) return path;
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A path as the island shows it: below the project without it, else with the home folder as "~".
QString shortPath(const QString& path, const std::optional<QString>& cwd) {
    // The added slash makes the match end at a folder: below "/w/app" the path "/w/app/src/x.c"
    // becomes "src/x.c", while "/w/apple/x.c" is left alone.
    if (cwd && path.startsWith(*cwd + u'/')) return path.mid(cwd->size() + 1);
    const QString home = QDir::homePath();
    // A home of "/" is passed over, else the root itself would be shown as "~".
    if (home.size() > 1 && (path == home || path.startsWith(home + u'/'))) return u'~' + path.mid(home.size());
    return path;
}

// The first text value of the input, by key in ascending order; empty texts count.
QString firstText(const QJsonObject& input) {
    QStringList keys = input.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& key : keys)
        if (input.value(key).isString()) return input.value(key).toString();
    return {};
}

// Wraps a decision in the envelope that both kinds of answer share, so decision and answered
// differ only in the inner object.
QByteArray hookOutput(const QJsonObject& decision) {
    const QJsonObject output{{"hookEventName", "PermissionRequest"}, {"decision", decision}};
    return QJsonDocument(QJsonObject{{"hookSpecificOutput", output}}).toJson(QJsonDocument::Compact);
}

// Answers without a body and lets go of the connection. A second call finds none and does nothing.
void answerEmpty(AgentHook::Arrival& arrival) {
    if (arrival.connection) arrival.connection->respond(std::nullopt);
    arrival.connection.reset();
}

// Does nothing without an owner or a way to activate it. Both are copied into the task, which may
// run after the caller's own copies are gone.
void bringForward(const std::function<bool(const RunningApps::App&)>& activate,
                  const std::optional<RunningApps::App>& owner) {
    if (!owner || !activate) return;
    // Reaching the window manager can wait on a listing that holds its connection.
    QThreadPool::globalInstance()->start([activate, app = *owner] { activate(app); });
}

} // namespace

// --- questions ---

QList<AgentHook::Question> AgentHook::Question::parse(const QJsonObject& input) {
    QList<Question> out;
    const QJsonValue list = input.value(QLatin1String("questions"));
    // Too many questions give an empty list, not the first few, so received sees a count that
    // differs from the one sent and hands them back. A value that is no array counts as 0 here.
    if (list.toArray().size() > kMostQuestions) return out;
    for (const QJsonObject& entry : objects(list).value_or(QList<QJsonObject>{})) {
        const auto text = optionalText(entry, QStringLiteral("question"));
        if (!text) continue;
        Question q;
        q.text = *text;
        const QJsonValue options = entry.value(QLatin1String("options"));
        // Drops this question only, but the missing entry still makes received return the whole
        // set to the terminal.
        if (options.toArray().size() > kMostOptions) continue;
        for (const QJsonObject& option : objects(options).value_or(QList<QJsonObject>{})) {
            // An option needs a text label to be kept; its description may be missing and is then
            // empty.
            const auto label = optionalText(option, QStringLiteral("label"));
            if (label) q.options << Option{*label, textAt(option, QStringLiteral("description"))};
        }
        if (q.options.isEmpty()) continue;
        q.header = textAt(entry, QStringLiteral("header"));
        const QJsonValue multi = entry.value(QLatin1String("multiSelect"));
        q.multi = multi.isBool() && multi.toBool();
        out << q;
    }
    return out;
}

// Cuts out the last marker, in any letter case: "Blue (Recommended)" gives "Blue" and true. A
// label that is nothing but the marker keeps its text, so there is always something to show.
std::pair<QString, bool> AgentHook::Question::split(const QString& label) {
    static const QString marker = QStringLiteral("(recommended)");
    const qsizetype at = label.lastIndexOf(marker, -1, Qt::CaseInsensitive);
    if (at < 0) return {label, false};
    const QString rest = (label.left(at) + label.mid(at + marker.size())).trimmed();
    return {rest.isEmpty() ? label : rest, true};
}

// Lays the text out as it would wrap at this width and adds up the line heights, with the spacing
// between lines but not before the first. The font takes whole sizes, so 11.5 is measured as 12.
double AgentHook::Question::lines(const QString& text, double size, QFont::Weight weight, double width,
                                  double spacing) {
    QTextLayout layout(text, Look::font(int(std::lround(size)), weight));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    int count = 0;
    layout.beginLayout();
    // Stops adding lines once 2000 is reached, which bounds the work for a very long text; the
    // result is therefore at most 2001.
    for (QTextLine line = layout.createLine(); line.isValid() && height < 2000; line = layout.createLine()) {
        line.setLineWidth(width);
        line.setLeadingIncluded(true);
        height += line.height() + (count > 0 ? spacing : 0);
        ++count;
    }
    layout.endLayout();
    return std::ceil(std::min(height, 2000.0)) + 1;
}

// Adds up the question's text, an optional row of 26 and the options, each at least 40 high with 6
// between them. Two short options make 40 + 40 + 6 = 86, or 112 with the row. The texts are cut by
// the same limits before they are measured, so a long one cannot stretch the sum without bound.
double AgentHook::Question::height(int count) const {
    double total = 0;
    for (qsizetype i = 0; i < options.size(); ++i) {
        // A recommended label is measured 96 narrower, 344 against 440, so it may wrap sooner than
        // the same label without the mark.
        const auto [shown, recommended] = split(options[i].label);
        const double label =
            lines(ShownText::head(shown, kLabelChars), 13, QFont::DemiBold, recommended ? 344 : 440, 0);
        const double note =
            options[i].note.isEmpty()
                ? 0
                : lines(ShownText::head(options[i].note, kNoteChars), 11.5, QFont::Normal, 440, 1.5) + 3;
        total += std::max(label + note + 20, 40.0) + (i > 0 ? 6 : 0);
    }
    if (!header.isEmpty() || multi || count >= 2) total += 26;
    return total + lines(ShownText::head(text, kTextChars), 15, QFont::DemiBold, 500, 2);
}

// Several questions take the height of the tallest and not their sum, so the overlay fits
// whichever of them is shown.
double AgentHook::Request::height() const {
    if (questions.isEmpty()) return detail.isEmpty() ? 100 : 150;
    double tallest = 0;
    for (const Question& q : questions) tallest = std::max(tallest, q.height(int(questions.size())));
    return tallest + 94;
}

// --- the shared bridge ---

AgentHook& AgentHook::shared() {
    // Made on the first call and never deleted, so it is still there for anything that runs late
    // at exit.
    static AgentHook* instance = new AgentHook(NotchModel::shared());
    return *instance;
}

AgentHook::AgentHook(NotchModel& island, QObject* parent) : QObject(parent), m_island(island) {}

AgentHook::~AgentHook() {
    // The server goes first: its handlers post to this object. The watches, children of this
    // object, close their connections after.
    m_server.reset();
}

AgentHook::Apps AgentHook::Apps::system() { return {&RunningApps::list, &RunningApps::activate}; }

// Without a current request the size is none. Otherwise the request's height is added to the notch
// and capped: 32 + 150 gives 182, while 32 + 700 is held at 680.
IslandOverlay AgentHook::islandOverlay() {
    IslandOverlay overlay;
    overlay.size = [](double notchHeight) -> std::optional<QSizeF> {
        const auto& request = shared().current();
        if (!request) return std::nullopt;
        return QSizeF(560, std::min(notchHeight + request->height(), kMaxRequestHeight));
    };
    overlay.largest = [](double) { return QSizeF(560, kMaxRequestHeight); };
    overlay.watch = watchShared<AgentHook>(&AgentHook::currentChanged);
    return overlay;
}

// --- the script ---

QByteArray AgentHook::script() { return QByteArray(kScript); }

bool AgentHook::writeScript(const QString& path, QString* error) {
    const QByteArray text = script();
    QString problem;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // One byte more than the script's length is asked for, so that a longer file with the same
    // beginning does not pass as equal. An equal file is not written again.
    const bool same = ReadFile::bytes(path, text.size() + 1) == text;
    if (!same && !SaveFile::writeWithMode(path, text, kScriptMode, &problem) && problem.isEmpty())
        problem = QStringLiteral("it could not be written");
    // Also after a failed write: a file that is there is at least the user's alone.
    if (QFileInfo::exists(path) && !QFile::setPermissions(path, kScriptMode) && problem.isEmpty())
        problem = QStringLiteral("its mode could not be set");
    // Looks at the mode the file really has, since setting it can report success on a file system
    // that keeps no such bits. Only the first problem met is reported.
    if (problem.isEmpty() && (QFile::permissions(path) & ~kScriptMode))
        problem = QStringLiteral("its mode is not 0700");
    if (error) *error = problem;
    return problem.isEmpty();
}

// A second call returns at once. A script that could not be written is only logged, and the socket
// is opened all the same.
void AgentHook::start() {
    if (m_server) return;
    const QString folder = Support::dir(QString());
    QString why;
    if (!writeScript(folder + "/claude-hook.sh", &why))
        qInfo("The agent hook script could not be written: %s", qPrintable(why));
    m_server = std::make_unique<UnixSocketServer>();
    // The handler runs on the socket's pool, so it gets its own copy and never reads the member
    // from another thread.
    const Apps apps = m_apps;
    const bool listening = m_server->listen(
        folder + "/agent.sock",
        [this, apps](UnixSocketServer::Request request, std::unique_ptr<UnixConnection> connection) {
            // An arrival owns its connection and cannot be copied; the shared pointer lets the
            // lambda that carries it be copied.
            auto arrival = std::make_shared<Arrival>(arrive(std::move(request), std::move(connection), apps));
            // Dropped with its connection closed when this object is gone first.
            QMetaObject::invokeMethod(
                this, [this, arrival] { received(std::move(*arrival)); }, Qt::QueuedConnection);
        },
        &why);
    if (!listening) qInfo("Agent requests are not heard: %s", qPrintable(why));
}

// --- arrival, on the socket's pool ---

qint32 AgentHook::claimedPid(const QHash<QString, QString>& headers) {
    // The key is compared exactly, so the header must be stored in lower case. A missing,
    // malformed or overflowing number gives 0, which arrive takes as no claim.
    bool ok = false;
    const qint32 pid = headers.value(QStringLiteral("x-pid")).toInt(&ok, 10);
    return ok ? pid : 0;
}

AgentHook::Arrival AgentHook::arrive(UnixSocketServer::Request request, std::unique_ptr<UnixConnection> connection,
                                     const Apps& apps) {
    Arrival arrival;
    arrival.body = std::move(request.body);
    // Reading a request of megabytes is no work for the main thread.
    if (const QJsonDocument doc = QJsonDocument::fromJson(arrival.body); doc.isObject())
        arrival.event = doc.object();
    else
        arrival.event = QJsonObject();
    // Read before the move on the next line, which leaves the pointer empty.
    const qint64 caller = connection ? connection->peerPid() : -1;
    arrival.connection = std::move(connection);
    // The caller's own chain, read now: the shell in between may be gone by the time the user clicks.
    QList<qint64> chain = caller > 0 ? RunningApps::ancestry(caller) : QList<qint64>{};
    const qint32 claimed = claimedPid(request.headers);
    // The claimed pid counts only when it is in the caller's own chain. With the chain 900, 880,
    // 700 a claim of 880 is taken and leaves 880, 700; a claim of 500 is ignored and the chain
    // stays whole.
    if (const qsizetype at = claimed > 0 ? chain.indexOf(claimed) : -1; at >= 0) {
        arrival.pid = claimed;
        chain = chain.mid(at);
    }
    if (!apps.list || chain.isEmpty()) return arrival;
    const QList<RunningApps::App> running = apps.list();
    // The order of the chain decides, not that of the running apps: the first process in it that
    // belongs to an app gives the owner. With no match the owner stays empty and jumping does
    // nothing.
    for (const qint64 pid : std::as_const(chain)) {
        const auto it = std::find_if(running.cbegin(), running.cend(), [pid](const auto& a) { return a.pid == pid; });
        if (it != running.cend()) {
            arrival.owner = *it;
            break;
        }
    }
    return arrival;
}

// --- the dispatcher, on the main thread ---

void AgentHook::flash(const QString& symbol, const QString& text, const std::optional<RunningApps::App>& owner) {
    HUD hud = HUD::message(symbol, text, NamedColors::color(NamedColor::Orange));
    // The owner is held by value, as the message outlives the arrival it came from.
    hud.action = [activate = m_apps.activate, owner] { bringForward(activate, owner); };
    m_island.flash(hud, kHUDSeconds);
}

// Every path through here either answers the connection empty or hands it to a PeerWatch, so the
// waiting script is never left without an end.
void AgentHook::received(Arrival arrival) {
    if (!arrival.event) {
        const QJsonDocument doc = QJsonDocument::fromJson(arrival.body);
        arrival.event = doc.isObject() ? doc.object() : QJsonObject();
    }
    const Defaults& d = Defaults::shared();
    // Not an object, or an empty one: nothing to show.
    if (arrival.event->isEmpty() || !d.boolValue("ai.agentActivity")) return answerEmpty(arrival);
    const QJsonObject event = *arrival.event;
    // An empty folder names no project either.
    const std::optional<QString> cwd = optionalText(event, QStringLiteral("cwd"));
    const bool hasCwd = cwd && !cwd->isEmpty();
    const QString project =
        hasCwd ? ShownText::middle(lastComponent(*cwd), kProjectChars) : QStringLiteral("Claude Code");
    const QString sound = d.stringOr("sound.agent", "Ping");
    const QString name = textAt(event, QStringLiteral("hook_event_name"));

    if (name == QLatin1String("Notification")) {
        // Answered before anything is checked, because a notification needs no decision and the
        // script waits until it gets a reply.
        answerEmpty(arrival);
        // Nothing covers a request that waits.
        if (!kAttention.contains(textAt(event, QStringLiteral("notification_type"))) || !m_queue.isEmpty()) return;
        QString message = ShownText::head(textAt(event, QStringLiteral("message")), kMessageChars);
        if (message.isEmpty()) message = QStringLiteral("Claude Code needs you");
        flash(QStringLiteral("apple.terminal.fill"), project + QStringLiteral(": ") + message, arrival.owner);
        Sounds::play(sound);
        return;
    }
    if (name != QLatin1String("PermissionRequest")) return answerEmpty(arrival);

    const std::optional<QString> toolName = optionalText(event, QStringLiteral("tool_name"));
    const QString tool = toolName.value_or(QStringLiteral("a tool"));
    const QJsonValue toolInput = event.value(QLatin1String("tool_input"));
    const QJsonObject input = toolInput.isObject() ? toolInput.toObject() : QJsonObject();
    const auto [title, detail] = describe(tool, input, hasCwd ? cwd : std::nullopt);
    // Played before the branches below, so it is also heard when the request is only announced or
    // its questions go back to the terminal.
    Sounds::play(sound);
    if (!d.boolValue("ai.agentApprovals")) {
        answerEmpty(arrival);
        flash(QStringLiteral("hand.raised.fill"), project + QStringLiteral(" — ") + title, arrival.owner);
        return;
    }

    std::optional<QJsonObject> rule;
    // The first suggestion that adds an allow rule is kept and later ones are ignored. It is sent
    // back only when the user chooses to allow always.
    for (const QJsonObject& s :
         objects(event.value(QLatin1String("permission_suggestions"))).value_or(QList<QJsonObject>{})) {
        if (textAt(s, QStringLiteral("type")) == QLatin1String("addRules") &&
            textAt(s, QStringLiteral("behavior")) == QLatin1String("allow")) {
            rule = s;
            break;
        }
    }

    QList<Question> questions;
    if (tool == QLatin1String("AskUserQuestion")) {
        const QJsonValue list = input.value(QLatin1String("questions"));
        // Parsing leaves out what it cannot use, so comparing the counts finds a loss: of three
        // questions sent, one without options leaves two, and the set is not whole.
        questions = Question::parse(input);
        // Questions the island could not show whole go back to the terminal (too many of them too).
        const bool whole = !input.isEmpty() && list.isArray() && questions.size() == list.toArray().size() &&
                           questions.size() <= Question::kMostQuestions;
        if (!whole) {
            answerEmpty(arrival);
            flash(QStringLiteral("questionmark.bubble.fill"), project + QStringLiteral(" has a question"),
                  arrival.owner);
            return;
        }
    }

    Request request;
    // Taken while the arrival still owns the connection; the watch below receives it by move.
    request.fd = arrival.connection ? arrival.connection->fd() : -1;
    request.pid = arrival.pid;
    request.project = project;
    request.title = title;
    request.detail = detail;
    request.rule = rule;
    request.input = input;
    request.questions = questions;
    request.since = now();
    request.owner = arrival.owner;
    // The callbacks below hold the id and not the request, which is a local that ends with this
    // call.
    const QUuid id = request.id;

    Pending pending;
    pending.watch = new PeerWatch(std::move(arrival.connection), this);
    connect(pending.watch, &PeerWatch::gone, this, [this, id] { finish(id, false); });
    pending.timeout = Clock::current().after(m_requestSeconds, this, [this, id] { finish(id, false); });
    // Entered before the queue is published, so a listener that answers right away finds the
    // entry; finish ignores an id it does not know.
    m_pending.insert(id, pending);
    Motion::animate([&] {
        m_queue.append(request);
        publish();
    });
}

// Leaves m_pending alone, so a request that comes only this way has no connection, and finish does
// nothing for it.
void AgentHook::setQueue(QList<Request> queue) {
    m_queue = std::move(queue);
    publish();
}

// Listeners hear queueChanged each time but currentChanged only when the front has another id.
// Adding B behind A gives the first signal alone; removing A gives both. m_current is set before
// either, so a listener reads the new value.
void AgentHook::publish() {
    const std::optional<Request> first = m_queue.isEmpty() ? std::nullopt : std::optional<Request>(m_queue.first());
    const bool changed = first.has_value() != m_current.has_value() || (first && first->id != m_current->id);
    m_current = first;
    emit queueChanged();
    if (changed) emit currentChanged();
}

// Takes the id by value because a caller's request may be a reference into the queue, whose
// element is removed below. Without `answer` the connection is closed with no reply.
void AgentHook::finish(QUuid id, bool answer, const std::optional<QByteArray>& body) {
    const auto it = m_pending.constFind(id);
    // Already finished: a second click, or a time-out after the answer, does nothing.
    if (it == m_pending.cend()) return;
    // Copied because erasing ends the iterator. The entry goes before anything else is called, so
    // a nested call for the same id returns at once.
    const Pending pending = *it;
    m_pending.erase(it);
    if (pending.timeout) pending.timeout->cancel();
    // The reply has to go out before the watch closes the connection.
    if (answer && pending.watch->connection()) pending.watch->connection()->respond(body);
    pending.watch->close();
    // Not deleted on the spot, since this call may come from the watch's own signal.
    pending.watch->deleteLater();
    Motion::animate([&] {
        m_queue.removeIf([&](const Request& r) { return r.id == id; });
        publish();
    });
}

// The reply is fully built before finish takes the request off the queue, so the rule is still
// readable; reply works the same way.
void AgentHook::decide(const Request& request, Answer answer) {
    finish(request.id, true, decision(answer, request.rule));
}

void AgentHook::reply(const Request& request, const QMap<QString, QString>& answers) {
    finish(request.id, true, answered(request.input, answers));
}

void AgentHook::handBack(const Request& request) {
    // Kept first: the request may be the one this call takes off the queue.
    const std::optional<RunningApps::App> owner = request.owner;
    finish(request.id, true);
    jump(owner);
}

void AgentHook::jump(const std::optional<RunningApps::App>& owner) const { bringForward(m_apps.activate, owner); }

// --- texts and replies ---

std::pair<QString, QString> AgentHook::describe(const QString& tool, const QJsonObject& input,
                                                const std::optional<QString>& cwd) {
    // Shortened first and cut after, so that the limit is spent on the part of the path worth
    // showing.
    const auto path = [&](const char* key) {
        return ShownText::middle(shortPath(textAt(input, QString::fromLatin1(key)), cwd), kPathChars);
    };
    if (tool == QLatin1String("Bash")) return {QStringLiteral("Run a command"), textAt(input, "command")};
    if (tool == QLatin1String("Edit") || tool == QLatin1String("MultiEdit"))
        return {QStringLiteral("Edit ") + path("file_path"), {}};
    if (tool == QLatin1String("Write")) return {QStringLiteral("Write ") + path("file_path"), {}};
    if (tool == QLatin1String("Read")) return {QStringLiteral("Read ") + path("file_path"), {}};
    if (tool == QLatin1String("NotebookEdit")) return {QStringLiteral("Edit ") + path("notebook_path"), {}};
    if (tool == QLatin1String("WebFetch")) return {QStringLiteral("Open a web page"), textAt(input, "url")};
    if (tool == QLatin1String("WebSearch")) return {QStringLiteral("Search the web"), textAt(input, "query")};
    if (tool == QLatin1String("AskUserQuestion")) {
        const QList<Question> questions = Question::parse(input);
        return {QStringLiteral("Answer a question"), questions.isEmpty() ? QString() : questions.first().text};
    }
    const QString name = ShownText::head(tool, kToolChars);
    // "mcp__files__search" splits into three parts and reads "Use search (files)". A name with a
    // further "__" gives four parts and falls through to the plain form with its full name.
    const QStringList parts = name.split(QStringLiteral("__"));
    if (parts.size() == 3 && parts[0] == QLatin1String("mcp"))
        return {QStringLiteral("Use %1 (%2)").arg(parts[2], parts[1]), firstText(input)};
    return {QStringLiteral("Use ") + name, firstText(input)};
}

// Always without a rule to add is the same as a single allow.
QByteArray AgentHook::decision(Answer answer, const std::optional<QJsonObject>& rule) {
    QJsonObject d;
    if (answer == Answer::Deny) {
        d.insert("behavior", "deny");
        d.insert("message", "The user denied this from the notch.");
    } else {
        d.insert("behavior", "allow");
        if (answer == Answer::Always && rule) d.insert("updatedPermissions", QJsonArray{*rule});
    }
    return hookOutput(d);
}

// Sends the tool's input back with the answers added and its other fields unchanged; an "answers"
// field already there is replaced. Answers {"Color?": "Red"} to an input holding "questions" give
// both "questions" and "answers" under "updatedInput".
QByteArray AgentHook::answered(const QJsonObject& input, const QMap<QString, QString>& answers) {
    QJsonObject given;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) given.insert(it.key(), it.value());
    QJsonObject updated = input;
    updated.insert("answers", given);
    return hookOutput(QJsonObject{{"behavior", "allow"}, {"updatedInput", updated}});
}
