#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

struct IslandOverlay;

// The bridge to a command-line coding agent: a hook script the agent runs, and a local socket on
// which its approval and question requests arrive. Neither is built yet, so no request ever waits.
class AgentHook : public QObject {
    Q_OBJECT
public:
    // One pending approval or question request.
    struct Request {
        QUuid id = QUuid::createUuid();
        qint32 pid = 0;
        QString project;
        QString title;
        QString detail;
        QDateTime since;

        // Points the request's island needs below the notch.
        double height() const { return detail.isEmpty() ? 100 : 150; }
        bool operator==(const Request& other) const { return id == other.id; }
    };

    static AgentHook& shared();
    // The request overlay, as tall as its request asks up to a limit.
    static IslandOverlay islandOverlay();

    // Writes the hook script and listens for the agent.
    void start();
    // Writes the hook script to path. Returns false, with the reason in error, when it was not
    // written; callers must not announce the path then.
    static bool writeScript(const QString& path, QString* error = nullptr);

    // The first pending request.
    const std::optional<Request>& current() const { return m_current; }
    void setCurrent(const std::optional<Request>& request);

signals:
    void currentChanged();

private:
    std::optional<Request> m_current;
};
