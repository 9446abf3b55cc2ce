#pragma once

#include "agents/AgentHook.h"

#include <QWidget>

// The approval and question island for one waiting agent request. Draws nothing yet.
class ApprovalView : public QWidget {
    Q_OBJECT
public:
    ApprovalView(const AgentHook::Request& request, QWidget* parent = nullptr);
    const AgentHook::Request& request() const { return m_request; }

private:
    AgentHook::Request m_request;
};
