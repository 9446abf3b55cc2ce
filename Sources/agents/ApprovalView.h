#pragma once

#include "agents/AgentHook.h"

#include <QWidget>

class NotchModel;
class QVBoxLayout;

// The island of one waiting permission request: the agent and its project, what it wants to do,
// and "Terminal", "Deny", "Always Allow" (when the agent offered a rule) and "Allow". Worked with
// the pointer only. A click that lands within a moment of the request appearing or the island
// changing size is ignored: the pointer may have been there for something else.
class ApprovalView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kClickGuardSeconds = 0.4;

    explicit ApprovalView(const AgentHook::Request& request, QWidget* parent = nullptr);
    ApprovalView(const AgentHook::Request& request, AgentHook& hook, NotchModel& island, QWidget* parent = nullptr);
    const AgentHook::Request& request() const { return m_request; }

    // Whether a button click now counts.
    bool armed() const;
    // The suggested rule as permission rules read ("Bash(npm test:*)"), for the "Always Allow" tooltip.
    static QString ruleText(const QJsonObject& rule);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void guard();
    void act(const std::function<void()>& action);
    void placeBelowNotch();

    AgentHook::Request m_request;
    AgentHook& m_hook;
    NotchModel& m_island;
    QVBoxLayout* m_column;
    qint64 m_armedAtMs = 0;
};
