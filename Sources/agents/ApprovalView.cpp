/*
 * Builds the island of one request once, in the constructor: either a question view that fills it,
 * or a header, title, optional detail and a row of buttons. Each button's click goes through
 * act(), which drops it until the guard time has passed and otherwise calls the hook with this
 * view's own copy of the request. Construction of the button form, showing and resizing each
 * restart that guard.
 */
#include "agents/ApprovalView.h"

#include "agents/DetailBox.h"
#include "agents/IslandHeader.h"
#include "agents/QuestionView.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kSide = 30;
constexpr int kBottom = 14;
constexpr int kBelowNotch = 8;
} // namespace

ApprovalView::ApprovalView(const AgentHook::Request& request, QWidget* parent)
    : ApprovalView(request, AgentHook::shared(), NotchModel::shared(), parent) {}

ApprovalView::ApprovalView(const AgentHook::Request& request, AgentHook& hook, NotchModel& island, QWidget* parent)
    : QWidget(parent), m_request(request), m_hook(hook), m_island(island) {
    m_column = new QVBoxLayout(this);
    if (!request.questions.isEmpty()) {
        // The agent asks rather than wants to act: the question island in place of the buttons.
        m_column->setContentsMargins(0, 0, 0, 0);
        auto* questions = new QuestionView(request, hook, island, this);
        setAccessibleName(questions->accessibleName());
        m_column->addWidget(questions);
        // Leaving here keeps notchChanged unconnected, so placeBelowNotch() cannot replace the
        // zero margins set for the question view.
        return;
    }
    setAccessibleName(QStringLiteral("Claude Code asks: ") + request.title);
    m_column->setSpacing(8);
    placeBelowNotch();
    connect(&m_island, &NotchModel::notchChanged, this, &ApprovalView::placeBelowNotch);

    m_column->addWidget(new IslandHeader(request, hook, this));
    auto* title = new TextLine(request.title, 14, QFont::Bold, Look::primaryText(), this);
    title->setObjectName(QStringLiteral("title"));
    title->setElideMode(Qt::ElideMiddle);
    m_column->addWidget(title);
    if (!request.detail.isEmpty()) {
        auto* detail = new DetailBox(request.detail, this);
        detail->setObjectName(QStringLiteral("detail"));
        m_column->addWidget(detail);
    }
    // Takes up the spare height, which keeps the buttons at the bottom edge when the detail is
    // short or absent.
    m_column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const auto button = [&](const QString& name, const QString& text, const QColor& tint,
                            std::function<void()> action) {
        auto* b = new IslandButton(text, tint, this);
        b->setObjectName(name);
        // The connection owns the action and has this view as its context, so it ends with the
        // view that the action uses.
        connect(b, &IslandButton::clicked, this, [this, action = std::move(action)] { act(action); });
        buttons->addWidget(b);
        return b;
    };
    const QColor plain = Look::panelButtonTint();
    // Unlike the other buttons this gives no answer: the request goes on waiting while its
    // application comes forward.
    auto* terminal =
        button(QStringLiteral("terminal"), QStringLiteral("Terminal"), plain, [this] { m_hook.jump(m_request.owner); });
    terminal->setSymbol(QStringLiteral("arrow.up.forward.app"));
    buttons->addStretch(1);
    button(QStringLiteral("deny"), QStringLiteral("Deny"), Look::withOpacity(NamedColors::color(NamedColor::Red), 0.85),
           [this] { m_hook.decide(m_request, AgentHook::Answer::Deny); });
    if (request.rule) {
        auto* always = button(QStringLiteral("always"), QStringLiteral("Always Allow"), plain,
                              [this] { m_hook.decide(m_request, AgentHook::Answer::Always); });
        // The rule goes into the agent's settings for good: the user sees which one.
        always->setToolTip(QStringLiteral("Allow, and add Claude Code's suggested rule so it stops asking\n"
                                          "Rule: ") +
                           ruleText(*request.rule));
    }
    button(QStringLiteral("allow"), QStringLiteral("Allow"), NamedColors::color(NamedColor::Green),
           [this] { m_hook.decide(m_request, AgentHook::Answer::Allow); });
    m_column->addLayout(buttons);
    guard();
}

// Entries without a tool name are skipped, and one without string content shows as the bare tool.
// For example, Bash with "npm test:*", then Read, with destination "session", gives "Bash(npm
// test:*), Read (in session)". When no entry is usable the whole rule is returned as compact JSON,
// so the user still sees what would be added.
QString ApprovalView::ruleText(const QJsonObject& rule) {
    QStringList rules;
    for (const QJsonValue& v : rule.value(QLatin1String("rules")).toArray()) {
        const QJsonObject r = v.toObject();
        const QString tool = r.value(QLatin1String("toolName")).toString();
        if (tool.isEmpty()) continue;
        const QJsonValue content = r.value(QLatin1String("ruleContent"));
        rules << (content.isString() ? tool + u'(' + content.toString() + u')' : tool);
    }
    if (rules.isEmpty()) return QString::fromUtf8(QJsonDocument(rule).toJson(QJsonDocument::Compact));
    QString text = rules.join(QStringLiteral(", "));
    const QString where = rule.value(QLatin1String("destination")).toString();
    if (!where.isEmpty()) text += QStringLiteral(" (in ") + where + u')';
    return text;
}

void ApprovalView::placeBelowNotch() {
    // The top margin follows the notch: a height of 32.4 rounds to 32 and gives 40.
    m_column->setContentsMargins(kSide, int(std::lround(m_island.notch().height())) + kBelowNotch, kSide, kBottom);
}

bool ApprovalView::armed() const { return Clock::current().msecsSinceEpoch() >= m_armedAtMs; }

// Each call moves the moment forward: at 10000 ms clicks count from 10400 ms on, and a second call
// at 10300 ms makes that 10700 ms.
void ApprovalView::guard() { m_armedAtMs = Clock::current().msecsSinceEpoch() + qint64(kClickGuardSeconds * 1000); }

void ApprovalView::act(const std::function<void()>& action) {
    // An early click is dropped, not kept for later; the user has to click again.
    if (armed()) action();
}

void ApprovalView::showEvent(QShowEvent* event) {
    guard();
    QWidget::showEvent(event);
}

void ApprovalView::resizeEvent(QResizeEvent* event) {
    // A resize can move a button under a resting pointer. While the island changes size in steps,
    // each step restarts the wait, so the buttons respond only 0.4 s after the last one.
    guard();
    QWidget::resizeEvent(event);
}
