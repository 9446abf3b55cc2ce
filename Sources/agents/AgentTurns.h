#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

struct IslandOverlay;

// Follows the coding agent's transcripts and shows what each turn cost as a short summary island.
// Transcripts are not read yet, so no summary is shown.
class AgentTurns : public QObject {
    Q_OBJECT
public:
    // One summary island; two summaries are the same exactly when their ids are.
    struct Summary {
        QUuid id = QUuid::createUuid();
        QString header;
        QString value;
        QString label;
        QString detail;
        QColor tint;
        std::optional<QImage> image;
        std::function<void()> action;

        bool operator==(const Summary& other) const { return id == other.id; }
    };

    static AgentTurns& shared();
    // The turn summary overlay.
    static IslandOverlay islandOverlay();

    const std::optional<Summary>& current() const { return m_current; }
    void setCurrent(const std::optional<Summary>& summary);

    // Starts following the transcripts.
    void start();
    // Reads new transcript lines; runs on the tracker's own worker.
    void poll();

signals:
    void currentChanged();

private:
    std::optional<Summary> m_current;
};
