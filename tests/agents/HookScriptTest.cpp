// The hook script as the coding agent runs it (/bin/sh with only HOME and PATH, curl underneath)
// against the real bridge listening in this test's home, and against no bridge at all.
#include "agents/AgentHook.h"

#include "core/NotchModel.h"
#include "diagnostics/CheckFixtures.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/Support.h"
#include "settings/SettingsData.h"
#include "support/RecordingSounds.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QTest>
#include <QtConcurrent>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kScriptWaitMs = 60000;

const QByteArray kBash = R"({"hook_event_name":"PermissionRequest","tool_name":"Bash","tool_input":{"command":"ls"},)"
                         R"("cwd":"/projects/demo"})";

class HookScript : public ::testing::Test {
protected:
    HookScript() {
        Defaults::shared().clearAllBut({});
        registerSettingDefaults();
        hook->setApps({[] { return QList<RunningApps::App>{terminal()}; }, {}});
    }

    static RunningApps::App terminal() {
        RunningApps::App app;
        app.pid = ::getpid();
        app.name = "Terminal";
        return app;
    }
    // One run of the written script in this test's home, on a worker while the main loop turns.
    static QFuture<QString> run(const QByteArray& event) {
        const QString home = QDir::homePath();
        return QtConcurrent::run([event, home] { return CheckFixtures::runHook(QString::fromUtf8(event), home); });
    }
    static QString result(QFuture<QString> script) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.isFinished(); }, kScriptWaitMs));
        return script.isFinished() ? script.result() : QStringLiteral("(still running)");
    }
    static QString socketPath() { return Support::root(QDir::homePath()) + "/agent.sock"; }

    RecordingSounds silence;
    ScopedManualClock time;
    NotchModel model;
    std::unique_ptr<AgentHook> hook = std::make_unique<AgentHook>(model);
};

TEST_F(HookScript, TheUsersAnswerIsWhatTheScriptPrints) {
    hook->start();
    EXPECT_EQ(QFile::permissions(Support::root(QDir::homePath()) + "/claude-hook.sh") &
                  QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    using A = AgentHook::Answer;
    for (const A answer : {A::Allow, A::Deny}) {
        QFuture<QString> script = run(kBash);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hook->current().has_value(); }, kScriptWaitMs));
        const AgentHook::Request request = *hook->current();
        EXPECT_EQ(request.project, "demo");
        EXPECT_EQ(request.title, "Run a command");
        EXPECT_EQ(request.detail, "ls");
        // The script's parent is this process, an ancestor of curl, so its "X-Pid" is believed and
        // its window found.
        EXPECT_EQ(request.pid, ::getpid());
        ASSERT_TRUE(request.owner);
        EXPECT_EQ(request.owner->pid, ::getpid());
        hook->decide(request, answer);
        EXPECT_EQ(result(script), QString::fromUtf8(AgentHook::decision(answer, std::nullopt)));
    }
}

TEST_F(HookScript, NotificationsAndUnansweredRequestsPrintNothing) {
    hook->start();
    EXPECT_EQ(result(run(R"({"hook_event_name":"Notification","notification_type":"idle_prompt",)"
                         R"("cwd":"/projects/demo","message":"Claude is waiting for your input"})")),
              "");
    ASSERT_TRUE(model.hud());
    EXPECT_EQ(model.hud()->text.value_or(""), "demo: Claude is waiting for your input");

    QFuture<QString> script = run(kBash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hook->current().has_value(); }, kScriptWaitMs));
    time.clock.advance(110);
    EXPECT_EQ(result(script), "");
    EXPECT_FALSE(hook->current());
}

TEST_F(HookScript, WithTheBridgeGoneTheScriptPrintsNothingAndSucceeds) {
    hook->start();
    ASSERT_TRUE(QFile::exists(socketPath()));
    // Quitting takes the socket away: the script finds none.
    hook.reset();
    EXPECT_FALSE(QFile::exists(socketPath()));
    EXPECT_EQ(result(run(kBash)), "");

    // A socket that a crashed run left behind, with nobody listening.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath());
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_EQ(result(run(kBash)), "");
}

} // namespace
