// The question island offscreen, over a real hook connection: what a click sends and when, how
// several answers are picked and joined, "Next" and "Answer in Terminal", and how tall the island
// grows with its texts.
#include "agents/QuestionView.h"
#include "agents/ApprovalView.h"
#include "agents/ShownText.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/AgentPeer.h"
#include "ui/IslandButton.h"
#include "ui/IslandRowButton.h"
#include "ui/QuietButton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// The argument is pasted into the event as raw JSON, so it must already be a complete array of
// question objects.
QByteArray ask(const QByteArray& questions) {
    return R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","cwd":"/p/demo",)"
           R"("tool_input":{"questions":)" +
           questions + "}}";
}

// The raw string needs its own delimiter: the label ends in a parenthesis followed by a quote,
// which would close a plain R"( literal early.
const QByteArray kOne = R"j([{"question":"Pick one?","header":"H","multiSelect":false,
    "options":[{"label":"Keep it (Recommended)","description":"a"},{"label":"B"}]}])j";
// The first question takes one choice and has a header; the second takes several and has an empty
// one, so the title row of the second step has to come from something other than a header.
const QByteArray kTwo = R"([{"question":"Which checks?","header":"Checks","multiSelect":false,
    "options":[{"label":"Self-test"},{"label":"Snapshots"}]},
  {"question":"Which branch?","header":"","multiSelect":true,
    "options":[{"label":"main"},{"label":"dev"},{"label":"next"}]}])";

// Joins a real hook, the view built from the request it queued, and the agent end of the
// connection. Delayed sending runs on the manual clock, so a test advances it to let a single
// choice go through.
class QuestionViewTest : public ::testing::Test {
protected:
    QuestionViewTest() {
        Defaults::shared().clearAllBut({});
        registerSettingDefaults();
        model.setNotch(QSizeF(185, 32));
        // The first callback, which supplies the list of running apps, stays empty; the second
        // answers true for whatever app it is given.
        hook.setApps({{}, [](const RunningApps::App&) { return true; }});
    }
    // The request as the hook queued it, shown on the island at its size.
    std::unique_ptr<ApprovalView> show(const QByteArray& questions) {
        // The fixture keeps the agent because answers() later reads the bytes that arrived on this
        // connection.
        agent = Agent::deliver(hook, ask(questions));
        EXPECT_TRUE(hook.current());
        auto view = std::make_unique<ApprovalView>(*hook.current(), hook, model);
        // The request's height leaves out the notch, so the 32 set in the constructor is added
        // here, and the sum is capped at 680.
        view->resize(560, int(std::min(model.notch().height() + hook.current()->height(), 680.0)));
        view->show();
        return view;
    }
    // Null when the approval view holds no question view, which is why the tests assert the
    // pointer before using it.
    static QuestionView* questions(QWidget& view) { return view.findChild<QuestionView*>(); }
    // options() gives the content of each row; the clickable button is its parent widget.
    static IslandRowButton* button(QuestionView* q, int i) {
        return qobject_cast<IslandRowButton*>(q->options().at(i)->parentWidget());
    }
    // The answers the agent received, or empty.
    QJsonObject answers() {
        // The JSON starts four bytes after the start of the blank line that ends the HTTP headers;
        // without that line the whole text is parsed. A missing key at any level turns into an
        // empty object, so an empty result means no reply yet as well as a reply without answers.
        const QByteArray body = agent->seen().bytes;
        const qsizetype start = body.indexOf("\r\n\r\n");
        const QJsonObject reply = QJsonDocument::fromJson(start < 0 ? body : body.mid(start + 4)).object();
        return reply.value("hookSpecificOutput")
            .toObject()
            .value("decision")
            .toObject()
            .value("updatedInput")
            .toObject()
            .value("answers")
            .toObject();
    }

    // Members are built in this order and destroyed in reverse: the manual clock is in place
    // before the model and the hook, and the hook is built on a model that outlives it.
    ScopedManualClock time;
    NotchModel model;
    AgentHook hook{model};
    std::unique_ptr<Agent> agent;
};

} // namespace

TEST_F(QuestionViewTest, ASingleChoiceAnswersAMomentAfterTheClick) {
    auto view = show(kOne);
    QuestionView* q = questions(*view);
    ASSERT_TRUE(q);
    EXPECT_EQ(view->accessibleName(), "Claude Code asks: Pick one?");
    EXPECT_TRUE(q->title()->hasRow()); // the header
    // The "(Recommended)" ending is taken off the shown text and turned into a flag and a badge
    // widget.
    EXPECT_EQ(q->options().at(0)->shownText(), "Keep it");
    EXPECT_TRUE(q->options().at(0)->recommended());
    EXPECT_TRUE(q->options().at(0)->findChild<QWidget*>("recommended"));
    EXPECT_FALSE(q->confirmButton()->isVisible());

    button(q, 0)->click();
    EXPECT_TRUE(q->options().at(0)->chosen());
    EXPECT_EQ(q->options().at(0)->mark(false), "checkmark.circle.fill");
    EXPECT_FALSE(button(q, 1)->isEnabled()); // no second choice while the first is on its way
    button(q, 1)->click();
    // The two advances bracket the delay: at 0.3 s the request is still pending, at 0.36 s it has
    // been answered.
    time.clock.advance(0.3);
    EXPECT_TRUE(hook.current());
    time.clock.advance(0.06);
    // The label goes back as the agent sent it, marker and all.
    EXPECT_EQ(answers(), (QJsonObject{{"Pick one?", "Keep it (Recommended)"}}));
    EXPECT_FALSE(hook.current());
}

TEST_F(QuestionViewTest, TwoQuestionsThenSeveralPickedInOrder) {
    auto view = show(kTwo);
    QuestionView* q = questions(*view);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->title()->findChild<QWidget*>("steps"));
    button(q, 1)->click();
    // Advancing by exactly the delay is enough to commit the choice and move to the second
    // question.
    time.clock.advance(QuestionView::kCommitDelay);
    ASSERT_EQ(q->step(), 1);
    EXPECT_TRUE(answers().isEmpty()); // nothing is written before the last question
    EXPECT_TRUE(q->title()->findChild<QWidget*>("pickAny"));
    EXPECT_TRUE(q->title()->findChild<QWidget*>("steps"));
    EXPECT_EQ(q->confirmButton()->text(), "Send");
    // With several answers allowed, nothing can be sent until at least one is picked.
    EXPECT_FALSE(q->confirmButton()->isEnabled());

    button(q, 2)->click();
    button(q, 0)->click();
    button(q, 1)->click();
    button(q, 1)->click(); // picked again: off
    // Picks keep the order of the clicks, not of the list: next, main, dev, then dev off again
    // leaves next and main.
    EXPECT_EQ(q->picked(), (QStringList{"next", "main"}));
    EXPECT_EQ(q->options().at(2)->mark(false), "checkmark.square.fill");
    EXPECT_EQ(q->options().at(1)->mark(false), "square");
    q->confirmButton()->click();
    // The reply holds both steps, keyed by question text, with several picks joined by a comma and
    // a space. It is there without advancing the clock, since the confirm button sends at once.
    EXPECT_EQ(answers(), (QJsonObject{{"Which checks?", "Snapshots"}, {"Which branch?", "next, main"}}));
}

TEST_F(QuestionViewTest, NextMovesOnWithoutSendingAndTheTerminalTakesItBack) {
    // The second question leaves out multiSelect and so counts as a single choice, which is why
    // the confirm button is hidden once it shows.
    const QByteArray multiFirst = R"([{"question":"A?","multiSelect":true,"options":[{"label":"x"},{"label":"y"}]},
        {"question":"B?","options":[{"label":"z"}]}])";
    auto view = show(multiFirst);
    QuestionView* q = questions(*view);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->confirmButton()->text(), "Next");
    button(q, 1)->click();
    q->confirmButton()->click();
    EXPECT_EQ(q->step(), 1);
    EXPECT_TRUE(agent->seen().bytes.isEmpty());
    EXPECT_FALSE(q->confirmButton()->isVisible());

    q->terminalButton()->click();
    const Agent::Seen seen = agent->seen();
    // The connection is closed and the "y" picked in the first step is dropped, not sent as a
    // partial answer.
    EXPECT_TRUE(seen.closed);
    EXPECT_TRUE(answers().isEmpty()); // handed back empty: the user answers in the terminal
    EXPECT_FALSE(hook.current());
}

// Texts longer than the island shows are cut with "…"; the cut row's whole label is its tooltip
// (up to its bound) and the answer carries the label whole.
TEST_F(QuestionViewTest, LongTextsAreCutAndTheAnswerKeepsThemWhole) {
    using Q = AgentHook::Question;
    // Ten times each limit makes sure of the cut, and a different letter per text shows which one
    // ended up where.
    const QString label(Q::kLabelChars * 10, 'L');
    const QString text(Q::kTextChars * 10, 'T');
    const QJsonArray asked{
        QJsonObject{{"question", text},
                    {"header", QString(Q::kHeaderChars * 10, 'H')},
                    {"options", QJsonArray{QJsonObject{{"label", label}}, QJsonObject{{"label", "Short"}}}}}};
    auto view = show(QJsonDocument(asked).toJson(QJsonDocument::Compact));
    QuestionView* q = questions(*view);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->options().size(), 2);
    const struct {
        const char* what;
        QString shown, whole;
        qsizetype most;
    } cases[] = {
        {"the question", q->title()->text(), text, Q::kTextChars},
        {"a long label", q->options().at(0)->shownText(), label, Q::kLabelChars},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit includes the ellipsis: the shown text is one character short of it plus "…",
        // so chopping the last character must leave a true prefix of the whole.
        EXPECT_EQ(c.shown.size(), c.most);
        EXPECT_TRUE(c.shown.endsWith("…"));
        EXPECT_TRUE(c.whole.startsWith(c.shown.chopped(1)));
    }
    EXPECT_EQ(q->title()->toolTip(), ShownText::tip(text));
    EXPECT_EQ(button(q, 0)->toolTip(), ShownText::tip(label));
    EXPECT_TRUE(button(q, 1)->toolTip().isEmpty()) << "a row shown whole needs no tooltip";
    EXPECT_EQ(q->options().at(1)->shownText(), "Short");

    button(q, 0)->click();
    time.clock.advance(QuestionView::kCommitDelay + 0.01);
    // The lookup uses the uncut question as its key, so this checks that the question goes back
    // whole as well as the label.
    EXPECT_EQ(answers().value(text).toString(), label);
}

TEST(QuestionHeight, GrowsWithItsTexts) {
    const auto question = [](const QString& text, const QString& header, bool multi,
                             QList<AgentHook::Question::Option> options) {
        AgentHook::Question q;
        q.text = text;
        q.header = header;
        q.multi = multi;
        q.options = std::move(options);
        return q;
    };
    const double oneLine = AgentHook::Question::lines("One line", 15, QFont::DemiBold, 500, 0);
    // The exact height of a line depends on the font in use, so only a range is checked.
    EXPECT_LT(oneLine, 21);
    EXPECT_GT(oneLine, 10);
    const AgentHook::Question shortOne = question("Pick one?", "H", false, {{"A", "a"}, {"B", {}}});
    const AgentHook::Question longOne =
        question(QString("A long question that wraps. ").repeated(8), {}, false,
                 {{"Short", {}}, {"Label", QString("A description that runs over several lines. ").repeated(4)}});
    EXPECT_GT(longOne.height(1), shortOne.height(1) + 60);

    // No header, one choice, one question: no title row; a second question adds it.
    const AgentHook::Question plain = question("Pick one?", {}, false, {{"A", {}}});
    EXPECT_DOUBLE_EQ(plain.height(2), plain.height(1) + 26);
    // Around the question text, a single option without a description accounts for a fixed 40.
    EXPECT_DOUBLE_EQ(plain.height(1), AgentHook::Question::lines("Pick one?", 15, QFont::DemiBold, 500, 2) + 40);
    // Three wrapped lines of question make the island taller by the two extra lines.
    const double threeLines =
        question(QString("word ").repeated(60), {}, false, {{"A", {}}}).height(1) - plain.height(1);
    // Both questions have the same single option, so the difference comes from the wrapped text
    // alone.
    EXPECT_GT(threeLines, 30);

    AgentHook::Request request;
    request.questions = {shortOne, longOne};
    // The taller question sets the height for the whole request, measured as one of two so that
    // its title row counts, plus a fixed 94.
    EXPECT_DOUBLE_EQ(request.height(), longOne.height(2) + 94);
    request.questions.clear();
    // Without questions the height falls back to a fixed 100.
    EXPECT_DOUBLE_EQ(request.height(), 100);
}
