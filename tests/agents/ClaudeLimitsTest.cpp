// The usage limits: the reply, reset texts, the warning levels and their cards, the sign-in file
// and trusted folder, refreshes against a loopback stub and the "--limits-check" line.
#include "agents/ClaudeLimits.h"
#include "agents/TurnSummaryView.h"

#include "core/NamedColor.h"
#include "platform/base/Clock.h"
#include "platform/files/AgentCredentials.h"
#include "platform/files/Defaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/OffMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using Window = ClaudeLimits::Window;

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1800000000, QTimeZone::utc());
const QByteArray kReply =
    R"({"five_hour":{"utilization":23.0,"resets_at":"2026-10-27T18:00:00.123456+00:00"},)"
    R"("seven_day":{"utilization":41.5,"resets_at":"2026-10-30T09:00:00+00:00"},"seven_day_opus":null})";
const QString kToken = QStringLiteral("sk-fixture-token-7f3a9c");

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

TEST(ClaudeLimitsParse, Table) {
    struct Case {
        const char* name;
        QByteArray body;
        bool accepted;
        std::optional<Window> session, weekly, opus;
    };
    const Case cases[] = {
        {"the service's report", kReply, true, Window{23.0, utc(2026, 10, 27, 18, 0, 0, 123)},
         Window{41.5, utc(2026, 10, 30, 9, 0, 0)}, std::nullopt},
        {"empty object", "{}", false, {}, {}, {}},
        {"both windows null", R"({"five_hour":null,"seven_day":null})", false, {}, {}, {}},
        {"string utilization is no window", R"({"five_hour":{"utilization":"23"},"seven_day":{"utilization":5}})", true,
         std::nullopt, Window{5, std::nullopt}, std::nullopt},
        {"opus only is nothing", R"({"seven_day_opus":{"utilization":5}})", false, {}, {}, {}},
        {"bad reset time, no reset", R"({"five_hour":{"utilization":80.5,"resets_at":"soon"}})", true,
         Window{80.5, std::nullopt}, std::nullopt, std::nullopt},
        {"opus window",
         R"({"seven_day":{"utilization":1},"seven_day_opus":{"utilization":2,"resets_at":"2026-10-30T09:00:00Z"}})",
         true, std::nullopt, Window{1, std::nullopt}, Window{2, utc(2026, 10, 30, 9, 0, 0)}},
        {"over the limit is still a reading", R"({"five_hour":{"utilization":150}})", true, Window{150, std::nullopt},
         std::nullopt, std::nullopt},
        {"negative, absurd and huge shares are no reading",
         R"({"five_hour":{"utilization":-5},"seven_day":{"utilization":1e300},"seven_day_opus":{"utilization":1001}})",
         false,
         {},
         {},
         {}},
        {"one absurd window leaves the other", R"({"five_hour":{"utilization":-0.5},"seven_day":{"utilization":1000}})",
         true, std::nullopt, Window{1000, std::nullopt}, std::nullopt},
        {"not JSON", "<html>", false, {}, {}, {}},
        {"an array", "[1,2]", false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ClaudeLimits::parse(c.body);
        ASSERT_EQ(bool(r), c.accepted);
        if (!r) continue;
        EXPECT_EQ(r->session, c.session);
        EXPECT_EQ(r->weekly, c.weekly);
        EXPECT_EQ(r->opus, c.opus);
    }
}

TEST(ClaudeLimitsResetText, Table) {
    const std::pair<std::optional<qint64>, QString> cases[] = {
        {8040, "Resets in 2h 14m"},   {600, "Resets in 10m"},     {2588500, "Resets in 29d 23h"},
        {3599, "Resets in 59m"},      {0, "Resets now"},          {-30, "Resets now"},
        {86399, "Resets in 23h 59m"}, {86400, "Resets in 1d 0h"}, {std::nullopt, ""},
    };
    for (const auto& [offset, text] : cases) {
        const std::optional<QDateTime> at = offset ? std::optional(kNow.addSecs(*offset)) : std::nullopt;
        EXPECT_EQ(ClaudeLimits::resetText(at, kNow), text) << (offset ? *offset : -1);
    }
}

// A model on an in-memory store that records what it would announce.
struct Warnings {
    Defaults defaults{QString()};
    QStringList shown; // "Session 82 false"
    ClaudeLimits limits{defaults, [this](const QString& kind, const Window& w, bool reset) {
                            shown << QStringLiteral("%1 %2 %3").arg(kind).arg(w.percent).arg(reset ? "true" : "false");
                        }};
};

TEST(ClaudeLimitsWarn, Sequences) {
    const QDateTime reset = kNow.addSecs(3600);
    struct Step {
        double percent;
        QDateTime resets;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        QStringList shown;
        QString stored;
    };
    const QString minute = QString::number(reset.toSecsSinceEpoch() / 60);
    const QString later = QString::number(reset.addSecs(5 * 3600).toSecsSinceEpoch() / 60);
    const Case cases[] = {
        {"climbing within one window",
         {{50, reset}, {82, reset}, {85, reset}, {91, reset}, {100, reset}, {100, reset}},
         {"Session 82 false", "Session 91 false", "Session 100 false"},
         minute + ":100"},
        {"a jump warns once at the highest level", {{50, reset}, {95, reset}}, {"Session 95 false"}, minute + ":90"},
        {"a new window after 90 announces the reset",
         {{91, reset}, {3, reset.addSecs(5 * 3600)}},
         {"Session 91 false", "Session 3 true"},
         later + ":0"},
        {"a new window after a quiet one says nothing", {{60, reset}, {3, reset.addSecs(5 * 3600)}}, {}, later + ":0"},
        {"a one-minute drift keeps the level",
         {{82, reset}, {85, reset.addSecs(60)}},
         {"Session 82 false"},
         QString::number(reset.addSecs(60).toSecsSinceEpoch() / 60) + ":80"},
        {"levels use the unrounded percent", {{89.6, reset}}, {"Session 89.6 false"}, minute + ":80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Warnings w;
        for (const Step& s : c.steps) w.limits.warn(QStringLiteral("Session"), Window{s.percent, s.resets});
        EXPECT_EQ(w.shown, c.shown);
        EXPECT_EQ(w.defaults.stringOr("ai.limitWarned.session", QString()), c.stored);
    }
}

TEST(ClaudeLimitsWarn, StateAndSwitch) {
    Warnings w;
    // Malformed state counts as level 0.
    w.defaults.set("ai.limitWarned.weekly", "x:y:z");
    w.limits.warn(QStringLiteral("Weekly"), Window{81, std::nullopt});
    EXPECT_EQ(w.shown, QStringList{"Weekly 81 true"}.mid(1) << "Weekly 81 false");
    EXPECT_EQ(w.defaults.stringOr("ai.limitWarned.weekly", QString()), "0:80");
    // Nothing to warn about: no window.
    w.limits.warn(QStringLiteral("Weekly"), std::nullopt);
    EXPECT_EQ(w.shown.size(), 1);

    Warnings off;
    off.defaults.set("ai.limitWarnings", false);
    off.limits.warn(QStringLiteral("Session"), Window{95, kNow});
    EXPECT_TRUE(off.shown.isEmpty());
    EXPECT_FALSE(off.defaults.hasStored("ai.limitWarned.session"));
}

TEST(ClaudeLimitsCard, Table) {
    const QColor orange = TurnSummaryView::orange();
    const QColor hot = QColor::fromRgbF(1.0, 0.42, 0.25);
    struct Case {
        QString kind;
        double percent;
        bool reset;
        QString value, label, detail;
        QColor tint;
    };
    const Window base{0, kNow.addSecs(4320)};
    const Case cases[] = {
        {"Session", 82, false, "82%", "of your session used", "Resets in 1h 12m", orange},
        {"Session", 89.6, false, "90%", "of your session used", "Resets in 1h 12m", hot},
        {"Weekly", 99.4, false, "99%", "of your weekly limit used", "Resets in 1h 12m", hot},
        {"Weekly", 100, false, "100%", "Weekly limit reached", "Resets in 1h 12m", NamedColors::color(NamedColor::Red)},
        {"Session", 2.5, true, "3%", "Session limit reset", "You're back to a full session",
         NamedColors::color(NamedColor::Green)},
        {"Weekly", 3, true, "3%", "Weekly limit reset", "You're back to a full weekly limit",
         NamedColors::color(NamedColor::Green)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString() + " " + c.kind.toStdString());
        Window w = base;
        w.percent = c.percent;
        const SummaryCard card = ClaudeLimits::card(c.kind, w, c.reset, kNow, nullptr);
        EXPECT_EQ(card.header, "Claude Code · " + c.kind + " limit");
        EXPECT_EQ(card.value, c.value);
        EXPECT_EQ(card.label, c.label);
        EXPECT_EQ(card.detail, c.detail);
        EXPECT_EQ(card.tint, c.tint);
        EXPECT_FALSE(card.image);
    }
}

TEST(ClaudeLimitsDiagnose, DescribeLines) {
    EXPECT_EQ(ClaudeLimits::describe(200, {}, kReply), "; HTTP 200; session 23.0%, weekly 41.5%");
    EXPECT_EQ(ClaudeLimits::describe(200, {}, R"({"seven_day":{"utilization":7}})"),
              "; HTTP 200; session none, weekly 7.0%");
    EXPECT_EQ(ClaudeLimits::describe(200, {}, R"({"zeta":1,"error":{},"alpha":null})"),
              R"(; HTTP 200; unrecognised reply with keys ["alpha", "error", "zeta"])");
    EXPECT_EQ(ClaudeLimits::describe(500, {}, "oops"), "; HTTP 500");
    EXPECT_EQ(ClaudeLimits::describe(0, "Connection refused", {}), "; HTTP 0; Connection refused");
    EXPECT_EQ(ClaudeLimits::percentText(23), "23.0%");
    EXPECT_EQ(ClaudeLimits::percentText(41.25), "41.25%");
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray credentialsJson(const QString& token, std::optional<qint64> expiresMs, const char* plan = "max") {
    QByteArray o = R"({"claudeAiOauth":{"accessToken":")" + token.toUtf8() + '"';
    if (expiresMs) o += R"(,"expiresAt":)" + QByteArray::number(*expiresMs);
    if (plan) o += QByteArray(R"(,"subscriptionType":")") + plan + '"';
    return o + "}}";
}

TEST(AgentCredentials, Decode) {
    const auto full = AgentCredentials::decode(credentialsJson("t", 1800000000000));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->token, "t");
    EXPECT_EQ(full->expires, kNow);
    EXPECT_EQ(full->plan, "max");
    const auto noExpiry = AgentCredentials::decode(credentialsJson("t", std::nullopt, nullptr));
    ASSERT_TRUE(noExpiry);
    EXPECT_FALSE(noExpiry->expires);
    EXPECT_FALSE(noExpiry->plan);
    EXPECT_FALSE(AgentCredentials::decode(credentialsJson("", 1)));
    EXPECT_FALSE(AgentCredentials::decode(R"({"claudeAiOauth":{"expiresAt":1}})"));
    EXPECT_FALSE(AgentCredentials::decode(R"({"other":{}})"));
    EXPECT_FALSE(AgentCredentials::decode("not json"));

    // An expiry that is no date in milliseconds is none: not year -292275056 and a renewal.
    const struct {
        const char* expires;
        std::optional<QDateTime> read;
    } expiries[] = {
        {"0", QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc())},
        {"253402300799999", QDateTime::fromMSecsSinceEpoch(253402300799999, QTimeZone::utc())},
        {"253402300800000", std::nullopt},
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"-1", std::nullopt},
        {"9.3e18", std::nullopt},
        {"\"1800000000000\"", std::nullopt},
    };
    for (const auto& e : expiries) {
        const auto signIn = AgentCredentials::decode(QByteArray(R"({"claudeAiOauth":{"accessToken":"t","expiresAt":)") +
                                                     e.expires + "}}");
        ASSERT_TRUE(signIn) << e.expires;
        EXPECT_EQ(signIn->expires, e.read) << e.expires;
    }
}

TEST(AgentCredentials, TrustedFolder) {
    QTemporaryDir home;
    const QString h = home.path();
    QDir(h).mkpath("a-project");
    QDir(h).mkpath("b-project");
    const auto config = [&](const QByteArray& json) { write(h + "/.claude.json", json); };
    EXPECT_FALSE(AgentCredentials::trustedFolder(h)); // no file

    const QByteArray a = (h + "/a-project").toUtf8(), b = (h + "/b-project").toUtf8(), gone = (h + "/gone").toUtf8();
    config(R"({"projects":{")" + b + R"(":{"hasTrustDialogAccepted":true},")" + a +
           R"(":{"hasTrustDialogAccepted":true},")" + h.toUtf8() + R"(":{"hasTrustDialogAccepted":true}}})");
    EXPECT_EQ(AgentCredentials::trustedFolder(h), h); // home first, though others sort before it

    config(R"({"projects":{")" + gone + R"(":{"hasTrustDialogAccepted":true},")" + b +
           R"(":{"hasTrustDialogAccepted":true},")" + a + R"(":{"hasTrustDialogAccepted":"yes"}}})");
    EXPECT_EQ(AgentCredentials::trustedFolder(h), QString::fromUtf8(b)); // missing skipped, "yes" is no Boolean

    config(R"({"projects":[]})");
    EXPECT_FALSE(AgentCredentials::trustedFolder(h));
    config("nonsense");
    EXPECT_FALSE(AgentCredentials::trustedFolder(h));
}

// A fake agent in the home h, trusted there: it notes how it was started, rewrites the sign-in
// (token "new", an hour left) a second later and then sleeps with a child of its own, as a real
// agent would stay running.
void installAgent(const QString& h) {
    QDir(h).mkpath("project");
    write(h + "/.claude.json", R"({"projects":{")" + (h + "/project").toUtf8() +
                                   R"(":{"hasTrustDialogAccepted":true},")" + h.toUtf8() +
                                   R"(":{"hasTrustDialogAccepted":true}}})");
    const QByteArray fresh = credentialsJson("new", kNow.addSecs(3600).toMSecsSinceEpoch());
    const QString agent = h + "/.local/bin/claude";
    write(agent,
          "#!/bin/sh\n"
          "{ echo \"args=$1|$2|$#\"; echo \"cwd=$(pwd)\"; echo \"term=$TERM\"; echo \"secret=${SECRET_OF_OURS:-}\";\n"
          "  if [ -t 0 ]; then echo tty=yes; else echo tty=no; fi; } > \"$HOME/started\"\n"
          "sleep 1\n"
          "printf '%s' '" +
              fresh +
              "' > \"$HOME/.claude/.credentials.json\"\n"
              "sleep 300 &\n"
              "echo \"$$ $!\" > \"$HOME/pids\"\n"
              "wait\n");
    QFile::setPermissions(agent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Refreshes of a model against the loopback stub, the sign-in in a temporary home.
class ClaudeLimitsRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        // The user's own Secret Service item never takes part.
        AgentCredentials::secretServiceItem = nullptr;
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(ClaudeLimits::useLoopbackOrigin(QUrl(server.base())));
        ClaudeLimits::forgetSignIn();
        signIn(credentialsJson(kToken, kNow.addSecs(3600).toMSecsSinceEpoch()));
    }
    void TearDown() override {
        ClaudeLimits::forgetSignIn();
        AgentCredentials::secretServiceItem = &AgentCredentials::readSecretService;
    }
    void signIn(const QByteArray& json) { write(AgentCredentials::filePath(home.path()), json); }
    void answer(LoopbackHttpServer::Reply reply) { server.route("/api/oauth/usage", std::move(reply)); }
    // One refresh, waited for until the model changes.
    bool refresh(int deadline = 10000) {
        bool changed = false;
        const auto c = QObject::connect(&limits, &ClaudeLimits::changed, [&] { changed = true; });
        limits.refreshIfStale(-1);
        const bool ok = QTest::qWaitFor([&] { return changed; }, deadline);
        QObject::disconnect(c);
        return ok;
    }

    ScopedManualClock clock{kNow};
    QTemporaryDir home;
    LoopbackHttpServer server;
    Defaults defaults{QString()};
    QStringList shown;
    ClaudeLimits limits{defaults,
                        [this](const QString& kind, const Window& w, bool reset) {
                            shown << QStringLiteral("%1 %2 %3").arg(kind).arg(w.percent).arg(reset ? "true" : "false");
                        },
                        home.path()};
};

TEST_F(ClaudeLimitsRefresh, SendsTheRequestAndPublishes) {
    answer(LoopbackHttpServer::Reply::json(kReply));
    ASSERT_TRUE(refresh());
    ASSERT_EQ(server.requests().size(), 1);
    const auto& r = server.requests().first();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/api/oauth/usage");
    EXPECT_EQ(r.headers.value("authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(r.headers.value("anthropic-beta"), "oauth-2025-04-20");
    EXPECT_EQ(r.headers.value("accept"), "application/json");
    ASSERT_TRUE(limits.session());
    EXPECT_EQ(limits.session()->percent, 23.0);
    EXPECT_EQ(limits.weekly()->percent, 41.5);
    EXPECT_FALSE(limits.weeklyOpus());
    EXPECT_EQ(limits.plan(), "max");
    EXPECT_FALSE(limits.status());
    EXPECT_TRUE(shown.isEmpty());
}

// The diagnostic modes' sample: figures at once, and neither the sign-in nor the service is asked,
// whatever refresh, asked for or timed, comes later.
TEST_F(ClaudeLimitsRefresh, ASampleReadsNoSignInAndAsksNoService) {
    answer(LoopbackHttpServer::Reply::json(kReply));
    int changes = 0;
    QObject::connect(&limits, &ClaudeLimits::changed, [&] { ++changes; });
    limits.showSample(kNow);
    EXPECT_EQ(changes, 1);
    limits.refreshIfStale(-1);
    limits.forgetFetched();
    limits.refreshIfStale(0);
    limits.watch();
    clock.clock.advance(600);
    EXPECT_FALSE(limits.fetched());
    settleWorkers();
    EXPECT_TRUE(server.requests().isEmpty());
    ASSERT_TRUE(limits.session() && limits.weekly());
    EXPECT_EQ(*limits.session(), ClaudeLimits::sample(kNow));
    EXPECT_EQ(limits.weekly()->percent, 41);
    EXPECT_FALSE(limits.weeklyOpus());
    EXPECT_FALSE(limits.status());
    EXPECT_EQ(changes, 1);
}

TEST_F(ClaudeLimitsRefresh, WarnsOnceAtEachLevelAndAtAReset) {
    const auto report = [](double percent, const QString& resets) {
        return QByteArray(R"({"five_hour":{"utilization":)") + QByteArray::number(percent) + R"(,"resets_at":")" +
               resets.toUtf8() + R"("}})";
    };
    const QString first = "2027-01-15T10:00:00+00:00", next = "2027-01-15T15:00:00+00:00";
    for (const auto& [percent, resets] : {std::pair{82.0, first}, {85.0, first}, {91.0, first}, {3.0, next}}) {
        answer(LoopbackHttpServer::Reply::json(report(percent, resets)));
        ASSERT_TRUE(refresh());
    }
    EXPECT_EQ(shown, (QStringList{"Session 82 false", "Session 91 false", "Session 3 true"}));
}

TEST_F(ClaudeLimitsRefresh, FailuresClearTheWindows) {
    answer(LoopbackHttpServer::Reply::json(kReply));
    ASSERT_TRUE(refresh());
    const std::pair<LoopbackHttpServer::Reply, QString> cases[] = {
        {LoopbackHttpServer::Reply::withStatus(500, "oops"), "Limits are unavailable right now"},
        {LoopbackHttpServer::Reply::redirect((server.base() + "/elsewhere").toUtf8()),
         "Limits are unavailable right now"},
        {LoopbackHttpServer::Reply::withStatus(200, "not json"), "Limits are unavailable right now"},
        {LoopbackHttpServer::Reply::json("{}"), "Limits are unavailable right now"},
        {LoopbackHttpServer::Reply::withStatus(401, "{}"), "Open Claude Code once to refresh its sign-in"},
    };
    for (const auto& [reply, status] : cases) {
        SCOPED_TRACE(status.toStdString() + " " + std::to_string(reply.status));
        answer(reply);
        ASSERT_TRUE(refresh());
        EXPECT_EQ(limits.status(), status);
        EXPECT_FALSE(limits.session());
        EXPECT_FALSE(limits.weekly());
        EXPECT_EQ(limits.plan(), "max"); // kept from the last good answer
    }
    EXPECT_TRUE(server.requestsFor("/elsewhere").isEmpty()); // the redirect is not followed

    // The 401 emptied the cache: a new sign-in on disk is read at once.
    signIn(credentialsJson("second-token", std::nullopt, "pro"));
    answer(LoopbackHttpServer::Reply::json(kReply));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(server.requests().last().headers.value("authorization"), "Bearer second-token");
    EXPECT_EQ(limits.plan(), "pro");
}

TEST_F(ClaudeLimitsRefresh, SignInProblems) {
    signIn(credentialsJson(kToken, kNow.addSecs(-60).toMSecsSinceEpoch()));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(limits.status(), "Open Claude Code once to refresh its sign-in");
    QFile::remove(AgentCredentials::filePath(home.path()));
    ClaudeLimits::forgetSignIn();
    ASSERT_TRUE(refresh());
    EXPECT_EQ(limits.status(), "Sign in to Claude Code to see your limits");
    EXPECT_TRUE(server.requests().isEmpty());
}

// An expired sign-in with the agent at hand: the poller starts it, and the same refresh asks with
// the sign-in the agent wrote. Switched off, or within half an hour of the last try, the agent is
// not started and the user is asked to open it.
TEST_F(ClaudeLimitsRefresh, AnExpiredSignInIsRenewedThroughTheAgent) {
    ClaudeLimits::forgetRenewal();
    installAgent(home.path());
    answer(LoopbackHttpServer::Reply::json(kReply));
    const QString kRenew = "Open Claude Code once to refresh its sign-in";
    const auto expire = [&] {
        signIn(credentialsJson(kToken, kNow.addSecs(-60).toMSecsSinceEpoch()));
        ClaudeLimits::forgetSignIn();
        QFile::remove(home.filePath("started"));
    };

    defaults.set("ai.renewClaudeSignIn", false);
    expire();
    ASSERT_TRUE(refresh());
    EXPECT_EQ(limits.status(), kRenew);
    EXPECT_FALSE(QFile::exists(home.filePath("started")));
    EXPECT_TRUE(server.requests().isEmpty());

    defaults.set("ai.renewClaudeSignIn", true);
    ASSERT_TRUE(refresh(60000));
    EXPECT_TRUE(QFile::exists(home.filePath("started")));
    EXPECT_FALSE(limits.status());
    ASSERT_TRUE(limits.session());
    EXPECT_EQ(limits.session()->percent, 23.0);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().headers.value("authorization"), "Bearer new");

    // The next poll uses the renewed sign-in without starting the agent again.
    QFile::remove(home.filePath("started"));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(server.requests().last().headers.value("authorization"), "Bearer new");
    EXPECT_FALSE(QFile::exists(home.filePath("started")));

    // Expired again ten minutes later: at most one start per half hour.
    clock.clock.advance(600);
    expire();
    ASSERT_TRUE(refresh(60000));
    EXPECT_EQ(limits.status(), kRenew);
    EXPECT_FALSE(QFile::exists(home.filePath("started")));
    EXPECT_EQ(server.requests().size(), 2);
    ClaudeLimits::forgetRenewal();
}

TEST_F(ClaudeLimitsRefresh, SlowReplyTimesOutAndStaysFresh) {
    answer(LoopbackHttpServer::Reply::hanging());
    bool changed = false;
    QObject::connect(&limits, &ClaudeLimits::changed, [&] { changed = true; });
    limits.refreshIfStale(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000));
    clock.clock.advance(61);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed; }, 10000));
    EXPECT_EQ(limits.status(), "Limits are unavailable right now");
    // The failed attempt counts as fresh: no second request within 240 s.
    limits.refreshIfStale(240);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(ClaudeLimitsRefresh, AnOlderAnswerDoesNotOverwriteANewerOne) {
    // The first request hangs until released; the second answers at once.
    int calls = 0;
    server.setHandler([&](const LoopbackHttpServer::Request&) {
        return ++calls == 1 ? LoopbackHttpServer::Reply::hanging()
                            : LoopbackHttpServer::Reply::json(R"({"five_hour":{"utilization":40}})");
    });
    limits.refreshIfStale(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 10000));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(limits.session()->percent, 40);
    // The first attempt now times out: it is older than what is shown and is dropped.
    clock.clock.advance(61);
    QTest::qWait(50);
    EXPECT_EQ(limits.session()->percent, 40);
    EXPECT_FALSE(limits.status());
}

TEST_F(ClaudeLimitsRefresh, TheFirstTimedRefreshComes30sAfterWatchWhenWarningsAreOn) {
    answer(LoopbackHttpServer::Reply::json(kReply));
    defaults.set("ai.limitWarnings", false);
    limits.watch();
    clock.clock.advance(31);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());

    Defaults onDefaults{QString()};
    ClaudeLimits on{onDefaults, [](const QString&, const Window&, bool) {}, home.path()};
    on.watch();
    clock.clock.advance(29);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    clock.clock.advance(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return on.session().has_value(); }, 10000));
    EXPECT_EQ(server.requests().size(), 1);
}

// The "--limits-check" line, with the user's home pointed at the fixture.
class ClaudeLimitsCheck : public ClaudeLimitsRefresh {
protected:
    void SetUp() override {
        savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        ClaudeLimitsRefresh::SetUp();
    }
    void TearDown() override {
        qputenv("HOME", savedHome);
        ClaudeLimitsRefresh::TearDown();
    }
    QByteArray savedHome;
};

QStringList* g_log = nullptr;
void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (g_log) *g_log << message;
}

TEST_F(ClaudeLimitsCheck, Lines) {
    QStringList log;
    g_log = &log;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    answer(LoopbackHttpServer::Reply::json(kReply));
    const QString good = ClaudeLimits::diagnose();
    answer(LoopbackHttpServer::Reply::json(R"({"error":{"type":"x"},"code":1})"));
    const QString odd = ClaudeLimits::diagnose();
    qInstallMessageHandler(previous);
    g_log = nullptr;

    EXPECT_EQ(good,
              "Sign-in found; expires 2027-01-15 09:00:00 +0000; plan max; HTTP 200; session 23.0%, weekly 41.5%");
    EXPECT_EQ(
        odd,
        R"(Sign-in found; expires 2027-01-15 09:00:00 +0000; plan max; HTTP 200; unrecognised reply with keys ["code", "error"])");
    EXPECT_EQ(server.requests().first().headers.value("authorization"), "Bearer " + kToken.toUtf8());
    for (const QString& text : QStringList{good, odd} + log) EXPECT_FALSE(text.contains(kToken)) << text.toStdString();

    const QString signedIn = "Sign-in found; expires 2027-01-15 09:00:00 +0000; plan max";
    const std::pair<LoopbackHttpServer::Reply, QString> answers[] = {
        {LoopbackHttpServer::Reply::withStatus(401, "{}"), "; HTTP 401; unrecognised reply with keys []"},
        {LoopbackHttpServer::Reply::withStatus(500, "oops"), "; HTTP 500"},
        {LoopbackHttpServer::Reply::redirect((server.base() + "/elsewhere").toUtf8()), "; HTTP 302"},
    };
    for (const auto& [reply, tail] : answers) {
        answer(reply);
        EXPECT_EQ(ClaudeLimits::diagnose(), signedIn + tail);
    }
    EXPECT_TRUE(server.requestsFor("/elsewhere").isEmpty());

    QFile::remove(AgentCredentials::filePath(home.path()));
    ClaudeLimits::forgetSignIn();
    EXPECT_EQ(ClaudeLimits::diagnose(), "No Claude Code sign-in readable in ~/.claude/.credentials.json");
}

class ClaudeLimitsRenewal : public ::testing::Test {
protected:
    void SetUp() override {
        AgentCredentials::secretServiceItem = nullptr;
        ClaudeLimits::forgetSignIn();
        ClaudeLimits::forgetRenewal();
        h = QDir(home.path()).canonicalPath();
        installAgent(h);
        write(AgentCredentials::filePath(h), credentialsJson("old", kNow.addSecs(-60).toMSecsSinceEpoch()));
        qputenv("SECRET_OF_OURS", "leak");
    }
    void TearDown() override {
        qunsetenv("SECRET_OF_OURS");
        AgentCredentials::secretServiceItem = &AgentCredentials::readSecretService;
        ClaudeLimits::forgetSignIn();
        ClaudeLimits::forgetRenewal();
    }
    QString read(const QString& name) {
        QFile f(h + "/" + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static bool gone(qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return true;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close > 0 && text.mid(close + 2, 1) == "Z"; // a zombie has ended
    }

    ScopedManualClock clock{kNow};
    QTemporaryDir home;
    QString h;
};

TEST_F(ClaudeLimitsRenewal, StartsTheAgentOnATerminalAndEndsItsGroup) {
    ASSERT_EQ(ClaudeLimits::agentCommand(h), h + "/.local/bin/claude");
    EXPECT_TRUE(ClaudeLimits::renewThroughCLI(h, true));
    const QString started = read("started");
    EXPECT_TRUE(started.contains(R"(args=--settings|{"disableAllHooks":true}|2)")) << started.toStdString();
    EXPECT_TRUE(started.contains("cwd=" + h + "\n")) << started.toStdString(); // home before the project
    EXPECT_TRUE(started.contains("term=xterm-256color\n"));
    EXPECT_TRUE(started.contains("secret=\n")) << "only a minimal environment";
    EXPECT_TRUE(started.contains("tty=yes\n"));
    const QStringList pids = read("pids").split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(pids.size(), 2);
    for (const QString& pid : pids)
        EXPECT_TRUE(QTest::qWaitFor([&] { return gone(pid.trimmed().toLongLong()); }, 5000)) << pid.toStdString();

    // A second attempt within half an hour starts nothing.
    QFile::remove(h + "/started");
    clock.clock.advance(600);
    EXPECT_FALSE(ClaudeLimits::renewThroughCLI(h, true));
    EXPECT_FALSE(QFile::exists(h + "/started"));
}

TEST_F(ClaudeLimitsRenewal, NothingStartsWhenSwitchedOffOrUntrusted) {
    EXPECT_FALSE(ClaudeLimits::renewThroughCLI(h, false));
    write(h + "/.claude.json", "{}");
    EXPECT_FALSE(ClaudeLimits::renewThroughCLI(h, true));
    EXPECT_FALSE(QFile::exists(h + "/started"));
}

TEST(ClaudeLimitsOrigin, OnlyLoopbackOverrides) {
    for (const char* url : {"https://example.com", "http://localhost:8080", "http://127.0.0.1", "http://10.0.0.1:80",
                            "http://127.0.0.1:80/path", "ftp://127.0.0.1:21"})
        EXPECT_FALSE(ClaudeLimits::useLoopbackOrigin(QUrl(QString::fromLatin1(url)))) << url;
}

} // namespace
