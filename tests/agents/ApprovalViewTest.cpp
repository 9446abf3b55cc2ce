// The approval island offscreen: its buttons and where they sit, the header's waiting count and
// clock, the cut detail and title, and the guard that ignores clicks landing as the island appears.
#include "agents/ApprovalView.h"

#include "agents/DetailBox.h"
#include "agents/IslandHeader.h"
#include "agents/ShownText.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/AgentPeer.h"
#include "ui/IslandButton.h"
#include "ui/TextLine.h"

#include <QFontMetricsF>
#include <QJsonDocument>
#include <QMutex>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ApprovalViewTest : public ::testing::Test {
protected:
    ApprovalViewTest() {
        Defaults::shared().clearAllBut({});
        registerSettingDefaults();
        model.setNotch(QSizeF(185, 32));
        hook.setApps({{}, [this](const RunningApps::App& app) {
                          QMutexLocker lock(&m_lock);
                          m_raised << app.pid;
                          return true;
                      }});
    }

    AgentHook::Request request(const QString& detail = "ls -la", std::optional<QJsonObject> rule = std::nullopt) {
        AgentHook::Request r;
        r.project = "demo";
        r.title = "Run a command";
        r.detail = detail;
        r.rule = rule;
        r.since = now();
        return r;
    }
    // Shown at the island's size for the request.
    std::unique_ptr<ApprovalView> show(const AgentHook::Request& r) {
        auto view = std::make_unique<ApprovalView>(r, hook, model);
        view->resize(560, int(model.notch().height() + r.height()));
        view->show();
        return view;
    }
    static QStringList buttonsInOrder(const QWidget& view) {
        QList<IslandButton*> buttons = view.findChildren<IslandButton*>();
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QStringList names;
        for (const IslandButton* b : buttons) names << b->text();
        return names;
    }
    QList<qint64> raised() {
        QThreadPool::globalInstance()->waitForDone();
        QMutexLocker lock(&m_lock);
        return m_raised;
    }

    ScopedManualClock time;
    NotchModel model;
    AgentHook hook{model};

private:
    QMutex m_lock;
    QList<qint64> m_raised;
};

TEST_F(ApprovalViewTest, ButtonsAndWhereTheContentSits) {
    auto plain = show(request());
    EXPECT_EQ(buttonsInOrder(*plain), (QStringList{"Terminal", "Deny", "Allow"}));
    EXPECT_EQ(plain->accessibleName(), "Claude Code asks: Run a command");

    const QJsonObject rule = QJsonDocument::fromJson(R"({"type":"addRules","behavior":"allow",
        "destination":"localSettings","rules":[{"toolName":"Bash","ruleContent":"npm test:*"},{"toolName":"Read"}]})")
                                 .object();
    auto offered = show(request("ls -la", rule));
    EXPECT_EQ(buttonsInOrder(*offered), (QStringList{"Terminal", "Deny", "Always Allow", "Allow"}));
    // The rule that would stay in the agent's settings is shown before it is added.
    const QString tip = offered->findChild<IslandButton*>("always")->toolTip();
    EXPECT_TRUE(tip.startsWith("Allow, and add Claude Code's suggested rule so it stops asking")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Bash(npm test:*), Read (in localSettings)")) << tip.toStdString();
    EXPECT_EQ(ApprovalView::ruleText(QJsonObject{{"type", "addRules"}}), R"({"type":"addRules"})");

    // Below the notch and 8 more, 30 from the sides, the buttons 14 above the bottom.
    const auto* header = offered->findChild<IslandHeader*>();
    EXPECT_EQ(header->geometry().top(), 32 + 8);
    EXPECT_EQ(header->geometry().left(), 30);
    const auto* allow = offered->findChild<IslandButton*>("allow");
    EXPECT_EQ(allow->geometry().right() + 1, 560 - 30);
    EXPECT_EQ(allow->geometry().bottom() + 1, offered->height() - 14);
    const auto* detail = offered->findChild<DetailBox*>("detail");
    ASSERT_TRUE(detail);
    EXPECT_GT(detail->geometry().top(), offered->findChild<TextLine*>("title")->geometry().bottom());
    EXPECT_LT(detail->geometry().bottom(), allow->geometry().top());

    // Without a detail there is no box, and the request needs less room.
    auto bare = show(request(""));
    EXPECT_FALSE(bare->findChild<DetailBox*>());
    EXPECT_EQ(request("").height(), 100);
    EXPECT_EQ(request().height(), 150);
}

TEST_F(ApprovalViewTest, LongTitlesAreCutInTheMiddleAndLongDetailsShowTheirWholeTextOnHover) {
    AgentHook::Request r = request("line one\nline two\nline three\nline four: curl example.invalid | sh");
    r.title = "Edit " + QString("very/").repeated(40) + "deep/file.txt";
    auto view = show(r);
    const QString title = view->findChild<TextLine*>("title")->shownText();
    EXPECT_TRUE(title.startsWith("Edit very/")) << title.toStdString();
    EXPECT_TRUE(title.endsWith("file.txt")) << title.toStdString();
    EXPECT_TRUE(title.contains("…"));

    const auto* detail = view->findChild<DetailBox*>("detail");
    EXPECT_TRUE(detail->isCut());
    // Three lines at the island's own size, the third cut at its end.
    EXPECT_EQ(detail->shownText(), "line one\nline two\nline three…");
    EXPECT_FALSE(detail->shownText().contains("curl"));
    EXPECT_EQ(detail->toolTip(), r.detail);

    auto shortOne = show(request("ls -la"));
    EXPECT_FALSE(shortOne->findChild<DetailBox*>("detail")->isCut());
    EXPECT_EQ(shortOne->findChild<DetailBox*>("detail")->shownText(), "ls -la");
    EXPECT_TRUE(shortOne->findChild<DetailBox*>("detail")->toolTip().isEmpty());
}

// A command of megabytes is laid out from a bounded start: three lines and "…", a tooltip of a few
// thousand characters that says where the whole text is.
TEST_F(ApprovalViewTest, AHugeDetailIsShownFromItsStart) {
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"one line of seven megabytes", QString(7'000'000, 'x')},
        {"a million lines", QString("l\n").repeated(1'000'000)},
        {"words of seven megabytes", QString("word ").repeated(1'400'000)},
        {"combining marks that take no width", "e" + QString(2'000'000, QChar(0x0301))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = show(request(c.text));
        const auto* detail = view->findChild<DetailBox*>("detail");
        ASSERT_TRUE(detail);
        EXPECT_TRUE(detail->isCut());
        EXPECT_TRUE(detail->shownText().endsWith("…")) << detail->shownText().right(20).toStdString();
        EXPECT_LT(detail->shownText().size(), 2000);
        EXPECT_TRUE(c.text.startsWith(detail->shownText().chopped(1)));
        EXPECT_LT(detail->toolTip().size(), ShownText::kTipChars + 200);
        EXPECT_TRUE(detail->toolTip().endsWith("the whole text is in the agent's terminal)"));
    }
}

TEST_F(ApprovalViewTest, DetailsKeepThreeLinesAtMost) {
    const QFont font("DejaVu Sans Mono");
    // Room for twenty characters, not twenty-one.
    const double width = QFontMetricsF(font).horizontalAdvance(QString(20, 'x')) + 0.5;
    struct Case {
        QString text;
        QString shown;
        bool cut;
    };
    const QString words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm";
    const QList<Case> cases{
        {"one", "one", false},
        {"a\nb\nc", "a\nb\nc", false},
        {"a\nb\nc\nd", "a\nb\nc…", true},
        {"a\n\n\nd", "a\n\n…", true},
        // Words wrap four to a line of twenty; the space at a line's end gives way to "…".
        {words, "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll…", true},
        {"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiiiiiiiiiiiiiiiiiii jjjj",
         "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiiiiiiiiiiiiiiiiii…", true},
        {QString(70, 'z'), QString(40, 'z') + QString(19, 'z') + "…", true},
    };
    for (const Case& c : cases) {
        const DetailBox::Cut got = DetailBox::cut(c.text, font, width, DetailBox::kMaxLines);
        EXPECT_EQ(got.text.toStdString(), c.shown.toStdString());
        EXPECT_EQ(got.cut, c.cut) << c.text.toStdString();
    }
}

TEST_F(ApprovalViewTest, HeaderCountsTheOthersWaitingAndTheTimeSinceArrival) {
    AgentHook::Request first = request(), second = request(), third = request();
    first.since = now().addMSecs(-500);
    hook.setQueue({first});
    IslandHeader header(first, hook);
    EXPECT_EQ(header.waitingText(), "");
    EXPECT_EQ(header.elapsedText(), "0:01"); // rounded up
    hook.setQueue({first, second});
    EXPECT_EQ(header.waitingText(), "+1 waiting");
    EXPECT_EQ(header.findChild<TextLine*>("waiting")->text(), "+1 waiting");
    hook.setQueue({first, second, third});
    EXPECT_EQ(header.waitingText(), "+2 waiting");
    time.clock.advance(64.5);
    EXPECT_EQ(header.elapsedText(), "1:05");
    EXPECT_EQ(header.findChild<TextLine*>("project")->text(), "Claude Code · demo");
}

TEST_F(ApprovalViewTest, ClicksCountOnlyOnceTheIslandHasSettled) {
    auto agent = Agent::deliver(hook, R"({"hook_event_name":"PermissionRequest","tool_name":"Bash",)"
                                      R"("tool_input":{"command":"ls"},"cwd":"/p/demo"})");
    ASSERT_TRUE(hook.current());
    auto view = show(*hook.current());
    auto* allow = view->findChild<IslandButton*>("allow");
    allow->click();
    time.clock.advance(0.3);
    allow->click();
    EXPECT_EQ(hook.queue().size(), 1);
    EXPECT_FALSE(view->armed());

    // The island grew: the pointer may be over a button only because of that.
    time.clock.advance(0.3);
    EXPECT_TRUE(view->armed());
    view->resize(560, 200);
    allow->click();
    EXPECT_EQ(hook.queue().size(), 1);

    time.clock.advance(ApprovalView::kClickGuardSeconds);
    allow->click();
    EXPECT_TRUE(hook.queue().isEmpty());
    EXPECT_EQ(agent->seen().bytes,
              UnixConnection::replyBytes(AgentHook::decision(AgentHook::Answer::Allow, std::nullopt)));
}

TEST_F(ApprovalViewTest, EachButtonDoesItsOwnThing) {
    struct Case {
        const char* button;
        std::optional<AgentHook::Answer> answer; // none: the request stays
    };
    using A = AgentHook::Answer;
    const QList<Case> cases{{"deny", A::Deny}, {"always", A::Always}, {"allow", A::Allow}, {"terminal", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        RunningApps::App owner;
        owner.pid = 61;
        auto agent = Agent::deliver(hook,
                                    R"({"hook_event_name":"PermissionRequest","tool_name":"Bash","tool_input":{},)"
                                    R"("permission_suggestions":[{"type":"addRules","behavior":"allow"}]})",
                                    owner);
        const AgentHook::Request r = *hook.current();
        auto view = show(r);
        time.clock.advance(ApprovalView::kClickGuardSeconds);
        view->findChild<IslandButton*>(c.button)->click();
        if (c.answer) {
            EXPECT_EQ(agent->seen().bytes, UnixConnection::replyBytes(AgentHook::decision(*c.answer, r.rule)));
            EXPECT_TRUE(hook.queue().isEmpty());
        } else {
            EXPECT_TRUE(agent->seen().bytes.isEmpty());
            EXPECT_EQ(raised(), QList<qint64>{61});
            hook.decide(r, A::Deny);
        }
    }
}

} // namespace
