#include "agents/ApprovalView.h"

ApprovalView::ApprovalView(const AgentHook::Request& request, QWidget* parent) : QWidget(parent), m_request(request) {}
