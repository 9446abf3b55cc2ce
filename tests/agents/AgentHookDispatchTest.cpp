// The agent bridge's dispatcher on the main thread, each event arriving over one end of a socket
// pair while the test holds the agent's end: what the agent reads back and when, what the island
// shows, what sounds, and how each waiting request ends exactly once.
#include "agents/AgentHook.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/audio/Sounds.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/net/UnixConnection.h"
#include "settings/SettingsData.h"
#include "support/AgentPeer.h"
#include "support/RecordingSounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Only the pid and the name are filled in. The pid is what the tests compare, both for the owner
// kept on a request and for the application raised.
RunningApps::App terminalApp(qint64 pid) {
    RunningApps::App app;
    app.pid = pid;
    app.name = "Terminal";
    return app;
}

// An event the hook declines or hands back is checked against these bytes. A request that times
// out is checked for no bytes at all, so the two endings stay apart in the tests.
const QByteArray kEmptyReply = UnixConnection::replyBytes(std::nullopt);

// Member order matters here. The manual clock and the model are declared before the hook, so both
// exist when the hook is built and outlive it when the fixture goes. The sound list is a reference
// into the recorder declared just above it.
class HookDispatch : public ::testing::Test {
protected:
    HookDispatch() {
        // The defaults are one shared store that outlives a test, so it is emptied first and then
        // given the registered defaults again. A setting left by an earlier test would otherwise
        // decide what the hook does here.
        Defaults::shared().clearAllBut({});
        registerSettingDefaults();
        // The first callable lists the running applications, here none, and the second brings one
        // forward. With an empty list, an owner can come only from what a test hands to send().
        // Raising records the pid and reports success, and no real window is touched.
        hook.setApps({[] { return QList<RunningApps::App>{}; },
                      [this](const RunningApps::App& app) {
                          // Raises may come from a thread of the global pool while the test reads
                          // the list, so both sides take the same lock.
                          QMutexLocker lock(&m_raisedLock);
                          m_raised << app.pid;
                          return true;
                      }});
    }

    // Delivers the event as the socket's pool hands it on; returns the agent's end.
    std::unique_ptr<Agent> send(const QByteArray& body, std::optional<RunningApps::App> owner = std::nullopt) {
        return Agent::deliver(hook, body, owner);
    }
    QList<qint64> raised() {
        // Waiting comes before locking. A raise still running in the pool needs the lock to record
        // its pid, so holding it during the wait would block both sides for good.
        QThreadPool::globalInstance()->waitForDone();
        QMutexLocker lock(&m_raisedLock);
        return m_raised;
    }
    // The value the recorder is expected to hold when the hook sounds with its default setting.
    static QString ping() { return *Sounds::eventFor("Ping"); }

    // Time stands still unless a test calls time.clock.advance(), so the time-outs can be checked
    // to a tenth of a second without real waiting.
    ScopedManualClock time;
    NotchModel model;
    AgentHook hook{model};
    RecordingSounds recorded;
    QStringList& sounds = recorded.played;

private:
    QMutex m_raisedLock;
    QList<qint64> m_raised;
};

// The extra text goes in just before the closing brace, so it must begin with a comma to keep the
// body valid JSON, as in ,"permission_suggestions":[...]. With no extra text the body is a plain
// request to run ls in the folder demo.
QByteArray bash(const QByteArray& extra = {}) {
    return R"({"hook_event_name":"PermissionRequest","tool_name":"Bash","tool_input":{"command":"ls"},)"
           R"("cwd":"/projects/demo")" +
           extra + "}";
}

// Each row runs through its own island and hook. A row either waits with nothing written, or is
// answered empty and closed at once. The HUD and the sound are checked separately, because a
// declined event may still tell the user something.
TEST_F(HookDispatch, EachEventIsAnsweredShownAndSoundedAsItSays) {
    struct Case {
        const char* name;
        QByteArray body;
        QVariantMap settings;
        bool waits;              // held open for the user, else answered empty at once
        QString symbol, hudText; // the HUD posted, none when empty
        bool sounds;
        QString title = {}; // of the waiting request
    };
    // Both prefixes are unfinished JSON objects that end in a comma. Each row adds its remaining
    // keys and the closing brace.
    const QByteArray note = R"({"hook_event_name":"Notification","cwd":"/projects/demo",)";
    const QByteArray ask = R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","cwd":"/p/demo",)";
    // The project is the last folder of cwd, with or without a closing slash: "/projects/demo/"
    // gives "demo". Without a folder or a message, fixed texts stand in, giving "Claude Code:
    // Claude Code needs you". A question request waits only if the island can show it whole: "B?"
    // has no options, so that request goes back although "A?" alone could be shown. An empty list
    // leaves nothing out and waits.
    const QList<Case> cases{
        {"not JSON", "{nope", {}, false, {}, {}, false},
        {"not an object", "[1,2]", {}, false, {}, {}, false},
        {"bridge off", bash(), {{"ai.agentActivity", false}}, false, {}, {}, false},
        {"idle prompt",
         note + R"("notification_type":"idle_prompt","message":"Claude is waiting"})",
         {},
         false,
         "apple.terminal.fill",
         "demo: Claude is waiting",
         true},
        {"attention without a message or folder",
         R"({"hook_event_name":"Notification","notification_type":"permission_prompt"})",
         {},
         false,
         "apple.terminal.fill",
         "Claude Code: Claude Code needs you",
         true},
        {"elicitation",
         note + R"("notification_type":"elicitation_dialog","message":"m"})",
         {},
         false,
         "apple.terminal.fill",
         "demo: m",
         true},
        {"a notification of another type",
         note + R"("notification_type":"auth_success","message":"m"})",
         {},
         false,
         {},
         {},
         false},
        {"a notification without a type", note + R"("message":"m"})", {}, false, {}, {}, false},
        {"a command", bash(), {}, true, {}, {}, true, "Run a command"},
        {"silent sound", bash(), {{"sound.agent", "None"}}, true, {}, {}, false, "Run a command"},
        {"no tool name",
         R"({"hook_event_name":"PermissionRequest","cwd":"/projects/demo/"})",
         {},
         true,
         {},
         {},
         true,
         "Use a tool"},
        {"approvals off",
         bash(),
         {{"ai.agentApprovals", false}},
         false,
         "hand.raised.fill",
         "demo — Run a command",
         true},
        {"a question lacking options",
         ask + R"("tool_input":{"questions":[{"question":"A?","options":[{"label":"x"}]},{"question":"B?"}]}})",
         {},
         false,
         "questionmark.bubble.fill",
         "demo has a question",
         true},
        {"a question the island shows",
         ask + R"("tool_input":{"questions":[{"question":"A?","options":[{"label":"x"}]}]}})",
         {},
         true,
         {},
         {},
         true,
         "Answer a question"},
        {"a question without input",
         ask + R"("tool_input":"nothing"})",
         {},
         false,
         "questionmark.bubble.fill",
         "demo has a question",
         true},
        {"an empty question list",
         ask + R"("tool_input":{"questions":[]}})",
         {},
         true,
         {},
         {},
         true,
         "Answer a question"},
        {"another event", R"({"hook_event_name":"Stop","cwd":"/projects/demo"})", {}, false, {}, {}, false},
        {"no event name", R"({"tool_name":"Bash"})", {}, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Defaults::shared().clearAllBut({});
        registerSettingDefaults();
        // The row's settings go over the registered defaults before the hook is made and the event
        // delivered. Setting them ahead of the reset would lose them.
        for (auto it = c.settings.cbegin(); it != c.settings.cend(); ++it) Defaults::shared().set(it.key(), *it);
        // A new island and hook for each row keep a HUD or a waiting request from carrying over. A
        // request still waiting would also suppress the message of a later row.
        NotchModel island;
        AgentHook fresh(island);
        // The recorder belongs to the fixture and gathers sounds across rows, so it is emptied
        // before each delivery.
        sounds.clear();
        auto agent = Agent::deliver(fresh, c.body);
        const Agent::Seen seen = agent->seen();
        if (c.waits) {
            EXPECT_TRUE(seen.bytes.isEmpty());
            EXPECT_FALSE(seen.closed);
            // This stops the test when nothing waits, because the next lines dereference
            // current().
            ASSERT_EQ(fresh.queue().size(), 1);
            EXPECT_EQ(fresh.current()->title, c.title);
            EXPECT_EQ(fresh.current()->project, "demo");
        } else {
            EXPECT_EQ(seen.bytes, kEmptyReply);
            EXPECT_TRUE(seen.closed);
            EXPECT_TRUE(fresh.queue().isEmpty());
        }
        // An empty hudText in the row stands for no HUD at all, so presence is compared before any
        // of its fields is read.
        ASSERT_EQ(island.hud().has_value(), !c.hudText.isEmpty());
        if (island.hud()) {
            EXPECT_EQ(island.hud()->icon, c.symbol);
            EXPECT_EQ(island.hud()->text.value_or(""), c.hudText);
            EXPECT_EQ(island.hud()->tint, NamedColors::color(NamedColor::Orange));
            EXPECT_FALSE(island.hud()->level);
        }
        // The whole list is compared, so a second ping for one event fails as surely as a missing
        // one.
        EXPECT_EQ(sounds, c.sounds ? QStringList{ping()} : QStringList{});
    }
}

// Of the four suggestions, the first is a deny and the second is no addRules. The third and fourth
// both fit, and the earlier one is kept. Their destinations, "localSettings" and "second", tell
// which was taken.
TEST_F(HookDispatch, TheRequestKeepsWhatTheIslandShowsAndTheSuggestedRule) {
    auto agent = send(bash(R"(,"permission_suggestions":[{"type":"addRules","behavior":"deny","rules":[]},)"
                           R"({"type":"setMode","behavior":"allow"},)"
                           R"({"type":"addRules","behavior":"allow","destination":"localSettings","rules":[1]},)"
                           R"({"type":"addRules","behavior":"allow","destination":"second"}])"),
                      terminalApp(77));
    ASSERT_TRUE(hook.current());
    // This is a copy, because decide() takes the request out of the queue and r.rule is still read
    // afterwards.
    const AgentHook::Request r = *hook.current();
    EXPECT_EQ(r.project, "demo");
    EXPECT_EQ(r.title, "Run a command");
    EXPECT_EQ(r.detail, "ls");
    EXPECT_EQ(r.input, (QJsonObject{{"command", "ls"}}));
    // Exact equality holds because the manual clock has not moved since the request arrived.
    EXPECT_EQ(r.since, now());
    EXPECT_EQ(r.owner->pid, 77);
    ASSERT_TRUE(r.rule);
    EXPECT_EQ(r.rule->value("destination").toString(), "localSettings");
    EXPECT_EQ(r.rule->value("rules").toArray(), QJsonArray{1});
    EXPECT_EQ(r.height(), 150);

    // "Always Allow" sends the rule back as it came.
    hook.decide(r, AgentHook::Answer::Always);
    const Agent::Seen seen = agent->seen();
    // The expected bytes come from the same decision() function, so this checks which rule was
    // sent and not how the JSON looks. The form of the reply is checked in the AgentHookReplies
    // tests.
    EXPECT_EQ(seen.bytes, UnixConnection::replyBytes(AgentHook::decision(AgentHook::Answer::Always, r.rule)));
    EXPECT_TRUE(seen.closed);
}

// Requests of megabytes: what the island cannot hold goes back to the terminal at once, the rest
// waits with its texts whole for the reply and bounded where they are shown.
TEST_F(HookDispatch, HugeRequestsAreHandedBackOrKeptWhole) {
    // Builds one question with the given number of options. Each label repeats a single letter,
    // running from a to z and starting again at option 26. The folder name is 100000 characters
    // long, so the project name has to be cut in every case made here.
    const auto ask = [](int options, qsizetype labelChars) {
        QJsonArray list;
        for (int i = 0; i < options; ++i)
            list.append(QJsonObject{{"label", QString(labelChars, QChar(u'a' + i % 26))},
                                    {"description", QString(labelChars, 'n')}});
        const QJsonObject input{{"questions", QJsonArray{QJsonObject{{"question", "Which?"}, {"options", list}}}}};
        return QJsonDocument(QJsonObject{{"hook_event_name", "PermissionRequest"},
                                         {"tool_name", "AskUserQuestion"},
                                         {"cwd", "/p/" + QString(100000, 'p')},
                                         {"tool_input", input}})
            .toJson(QJsonDocument::Compact);
    };
    const QString command(7'000'000, 'x');
    const QByteArray bigCommand = QJsonDocument(QJsonObject{{"hook_event_name", "PermissionRequest"},
                                                            {"tool_name", "Bash"},
                                                            {"cwd", "/projects/demo"},
                                                            {"tool_input", QJsonObject{{"command", command}}}})
                                      .toJson(QJsonDocument::Compact);
    // Sixteen options still wait and seventeen go back, so the number of options decides and not
    // the size: the sixteen long ones carry far more text than the seventeen short ones.
    const struct {
        const char* what;
        QByteArray body;
        bool waits;
    } cases[] = {
        {"twenty thousand options", ask(20000, 8), false},
        {"seventeen options", ask(17, 8), false},
        {"sixteen long options", ask(16, 200000), true},
        {"a seven-megabyte command", bigCommand, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NotchModel island;
        AgentHook fresh(island);
        auto agent = Agent::deliver(fresh, c.body);
        ASSERT_EQ(fresh.queue().size(), c.waits ? 1 : 0);
        // Both rows that do not wait are questions, so the same message ending fits both.
        if (!c.waits) {
            EXPECT_EQ(agent->seen().bytes, kEmptyReply);
            ASSERT_TRUE(island.hud());
            EXPECT_TRUE(island.hud()->text.value_or("").endsWith(" has a question"));
            EXPECT_LT(island.hud()->text.value_or("").size(), 200) << "the project name is cut too";
            continue;
        }
        // A reference into the queue, good only while the request waits. The call to decide()
        // below is therefore its last use.
        const AgentHook::Request& r = *fresh.current();
        EXPECT_LT(r.project.size(), 100);
        EXPECT_LE(r.height(), 100000) << "measured from bounded texts";
        // Only the command row has no questions, which is how the two waiting rows are told apart.
        if (r.questions.isEmpty()) {
            EXPECT_EQ(r.detail, command) << "the whole command stays for the tooltip's start and the terminal";
        } else {
            EXPECT_EQ(r.questions.first().options.first().label.size(), 200000) << "answers use the whole label";
        }
        fresh.decide(r, AgentHook::Answer::Deny);
    }
}

// Two requests wait in each round. Answering the first must write one reply, close that connection
// and bring up the second, which stays open and unanswered.
TEST_F(HookDispatch, EachAnswerReachesTheAgentOnceAndTheNextRequestShows) {
    using A = AgentHook::Answer;
    for (const A answer : {A::Allow, A::Deny, A::Always}) {
        auto first = send(bash());
        auto second = send(bash());
        ASSERT_EQ(hook.queue().size(), 2);
        // A copy, since the second click comes after the entry has left the queue and must still
        // name the same request.
        const AgentHook::Request request = *hook.current();
        // Created after both requests have arrived, so it counts only the change from the first
        // request to the second. The repeated click must not add another.
        QSignalSpy current(&hook, &AgentHook::currentChanged);
        hook.decide(request, answer);
        hook.decide(request, A::Deny); // a second click
        const Agent::Seen seen = first->seen();
        // These requests carry no suggested rule, so Always is compared with a decision made
        // without one.
        EXPECT_EQ(seen.bytes, UnixConnection::replyBytes(AgentHook::decision(answer, std::nullopt)));
        EXPECT_TRUE(seen.closed);
        ASSERT_EQ(hook.queue().size(), 1);
        EXPECT_NE(hook.current()->id, request.id);
        EXPECT_EQ(current.count(), 1);
        EXPECT_TRUE(second->seen().bytes.isEmpty());
        // Empties the queue for the next round, which expects exactly two requests after its own
        // two arrivals.
        hook.decide(*hook.current(), A::Allow);
        EXPECT_TRUE(hook.queue().isEmpty());
    }
}

// The first request arrives at 0 s and is due at 110 s, the second at 60 s and is due at 170 s.
// The checks fall just before and just after each: 109.9 and 110.1, then 169.9 and 170.1.
TEST_F(HookDispatch, RequestsTimeOutOnTheirOwnClock) {
    hook.setRequestSeconds(110);
    auto first = send(bash());
    time.clock.advance(60);
    auto second = send(bash());
    // Only the id is kept, as it still identifies the request after the queue has moved up.
    const QUuid secondId = hook.queue().last().id;
    time.clock.advance(49.9);
    EXPECT_EQ(hook.queue().size(), 2);
    // At 110 s the first goes unanswered, closed so the script prints nothing.
    time.clock.advance(0.2);
    ASSERT_EQ(hook.queue().size(), 1);
    EXPECT_EQ(hook.current()->id, secondId);
    Agent::Seen seen = first->seen();
    EXPECT_TRUE(seen.bytes.isEmpty());
    EXPECT_TRUE(seen.closed);
    EXPECT_FALSE(second->seen().closed);
    // The second goes 110 s after its own arrival, at 170 s.
    time.clock.advance(59.8);
    EXPECT_EQ(hook.queue().size(), 1);
    time.clock.advance(0.2);
    EXPECT_TRUE(hook.queue().isEmpty());
    seen = second->seen();
    EXPECT_TRUE(seen.bytes.isEmpty());
    EXPECT_TRUE(seen.closed);
}

TEST_F(HookDispatch, AClickAndTheTimeOutAnswerOnce) {
    // The time-out first: the late click writes nothing.
    auto late = send(bash());
    const AgentHook::Request timedOut = *hook.current();
    // The request time is left at its default here, which must be no longer than 110 s for this
    // step to end the request.
    time.clock.advance(110);
    hook.decide(timedOut, AgentHook::Answer::Allow);
    Agent::Seen seen = late->seen();
    EXPECT_TRUE(seen.bytes.isEmpty());
    EXPECT_TRUE(seen.closed);

    // The click first: the time-out that follows changes nothing.
    auto early = send(bash());
    hook.decide(*hook.current(), AgentHook::Answer::Deny);
    // Created after the click, so that it sees only what the passing of time does. A time-out
    // still acting on the answered request would show up as a change.
    QSignalSpy changes(&hook, &AgentHook::queueChanged);
    time.clock.advance(110);
    EXPECT_EQ(changes.count(), 0);
    seen = early->seen();
    EXPECT_EQ(seen.bytes, UnixConnection::replyBytes(AgentHook::decision(AgentHook::Answer::Deny, std::nullopt)));
    EXPECT_TRUE(seen.closed);
    // Neither order leaves a timer behind on the clock.
    EXPECT_EQ(time.clock.pending(), 0);
}

// The hook has to notice two things on the open connection: bytes that mean nothing to it, which
// must not end the request, and the close, which must. Both arrive through the event loop, so the
// waits here use real time and not the manual clock.
TEST_F(HookDispatch, AnAgentThatGoesAwayTakesItsRequestWithIt) {
    auto agent = send(bash());
    // What the agent sends meanwhile is read and is nothing to act on.
    const int fd = hook.current()->fd;
    agent->send("xyz");
    // Runs the event loop until no bytes are left unread at the hook's end, for five seconds at
    // most.
    EXPECT_TRUE(QTest::qWaitFor([fd] { return Agent::waiting(fd) == 0; }, 5000));
    EXPECT_EQ(hook.queue().size(), 1);
    // Created after the stray bytes were read, so the signal waited for below belongs to the
    // close.
    QSignalSpy changes(&hook, &AgentHook::queueChanged);
    agent->closeNow();
    ASSERT_TRUE(changes.wait(5000));
    EXPECT_TRUE(hook.queue().isEmpty());
    // The time-out of the request goes with it, so nothing fires later for an agent that has left.
    EXPECT_EQ(time.clock.pending(), 0);
}

TEST_F(HookDispatch, NoMessageCoversAWaitingRequest) {
    auto waiting = send(bash());
    // The waiting request made its own sound, which must not be taken for one from the
    // notification.
    sounds.clear();
    // On an idle island this event posts a HUD and pings. With a request waiting it does neither,
    // yet the agent still gets its empty reply at once.
    auto note = send(R"({"hook_event_name":"Notification","notification_type":"idle_prompt","cwd":"/p/demo"})");
    EXPECT_EQ(note->seen().bytes, kEmptyReply);
    EXPECT_FALSE(model.hud());
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(HookDispatch, MessagesLastSixSecondsAndAClickRaisesTheAgentsTerminal) {
    auto note = send(R"({"hook_event_name":"Notification","notification_type":"idle_prompt","cwd":"/p/demo"})",
                     terminalApp(41));
    ASSERT_TRUE(model.hud());
    // Checked before the call, since the action is invoked directly on the next line.
    ASSERT_TRUE(model.hud()->action);
    model.hud()->action();
    EXPECT_EQ(raised(), QList<qint64>{41});
    // The message is still there at 5.9 s and gone at 6.1 s.
    time.clock.advance(5.9);
    EXPECT_TRUE(model.hud());
    time.clock.advance(0.2);
    EXPECT_FALSE(model.hud());
}

TEST_F(HookDispatch, HandingBackAnswersEmptyAndRaisesTheTerminal) {
    auto agent = send(bash(), terminalApp(52));
    // Copied before the first handBack(), because the second call needs the request after it has
    // left the queue.
    const AgentHook::Request request = *hook.current();
    // Given the shown request itself, which leaves the queue on the way.
    hook.handBack(*hook.current());
    const Agent::Seen seen = agent->seen();
    EXPECT_EQ(seen.bytes, kEmptyReply);
    EXPECT_TRUE(seen.closed);
    // The terminal comes forward also for a request that had ended.
    hook.handBack(request);
    // One raise for each of the two calls. The second call had no connection left to answer but
    // still brought the terminal forward.
    EXPECT_EQ(raised(), (QList<qint64>{52, 52}));
    // Without an owning application nothing is raised.
    hook.jump(std::nullopt);
    EXPECT_EQ(raised().size(), 2);
}

// A request made by hand has no connection behind it. Deciding it must leave it in the queue, so
// it stays on show until setQueue() replaces the list.
TEST_F(HookDispatch, SamplesWithoutAConnectionAreNeverAnswered) {
    AgentHook::Request sample;
    sample.title = "Run a command";
    hook.setQueue({sample});
    hook.decide(sample, AgentHook::Answer::Allow);
    EXPECT_EQ(hook.queue().size(), 1);
    hook.setQueue({});
    EXPECT_FALSE(hook.current());
}

TEST(HookArrival, TheClaimedProcessCountsOnlyAsAnAncestorOfTheCaller) {
    const qint64 self = ::getpid(), parent = ::getppid();
    // Runs one arrival over a fresh socket pair. The connection takes the first end and the other
    // is closed right away, since nothing is read back here. Both ends were made by this process,
    // which makes it the caller.
    const auto arrival = [&](std::optional<QString> xPid, QList<RunningApps::App> running) {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        ::close(fds[1]);
        UnixSocketServer::Request request;
        request.body = "{}";
        // Without a value the header is left out altogether, which is a different input from a
        // header that is present but unreadable.
        if (xPid) request.headers.insert("x-pid", *xPid);
        // Only the list of running applications is supplied. The raising callable stays empty, so
        // an arrival must not raise anything.
        AgentHook::Apps apps{[running] { return running; }, {}};
        return AgentHook::arrive(request, std::make_unique<UnixConnection>(fds[0]), apps);
    };
    // Both processes count as applications, so the owner shows where the walk began: starting at
    // this process would find it first and never reach the parent.
    const QList<RunningApps::App> both{terminalApp(self), terminalApp(parent)};

    // An ancestor of the caller (this process is the caller here): trusted, and the walk starts there.
    auto a = arrival(QString::number(parent), both);
    EXPECT_EQ(a.pid, parent);
    EXPECT_EQ(a.owner->pid, parent);
    EXPECT_EQ(a.body, "{}");
    EXPECT_EQ(a.event, QJsonObject()) << "read on the pool, not by the main thread";
    ASSERT_TRUE(a.connection);

    // Anything else is not trusted: the walk starts at the caller itself.
    for (const std::optional<QString>& claim : {std::optional<QString>("1"), std::optional<QString>("999999999"),
                                                std::optional<QString>(), std::optional<QString>("x")}) {
        // The claims are a low pid, a very high one, no header and a text that is no number. All
        // of them end with pid 0, and the owner is then found from the caller.
        a = arrival(claim, both);
        EXPECT_EQ(a.pid, 0) << claim.value_or("(none)").toStdString();
        EXPECT_EQ(a.owner->pid, self);
    }
    // No window among them: no owner.
    EXPECT_FALSE(arrival(QString::number(parent), {terminalApp(1)}).owner);
}

} // namespace
