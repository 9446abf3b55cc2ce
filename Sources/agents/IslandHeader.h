#pragma once

#include "agents/AgentHook.h"

#include <QWidget>

class QTimer;
class TextLine;

// The top row of an agent request's island: the agent and its project, how many requests wait
// behind this one, and how long this one has waited, counted every second from its arrival.
class IslandHeader : public QWidget {
    Q_OBJECT
public:
    IslandHeader(const AgentHook::Request& request, AgentHook& hook, QWidget* parent = nullptr);

    // "+N waiting" while others wait, else empty.
    QString waitingText() const;
    // The time since the request arrived, as the header shows it.
    QString elapsedText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    AgentHook::Request m_request;
    AgentHook& m_hook;
    TextLine* m_waiting;
    TextLine* m_elapsed;
    QTimer* m_tick;
};
