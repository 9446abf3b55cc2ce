#pragma once

#include <QObject>
#include <QString>

// What the settings window shows: the id of its pane. Every launch starts on "general"; the id is
// never stored. Any text may be set, also one that names no pane (the window then shows none).
class SettingsState : public QObject {
    Q_OBJECT
public:
    static SettingsState& shared();
    explicit SettingsState(QObject* parent = nullptr);

    static inline const QString kFirstPane = QStringLiteral("general");

    QString pane() const { return m_pane; }
    // Emits paneChanged only when the id really changes.
    void setPane(const QString& pane);

signals:
    void paneChanged(const QString& pane);

private:
    QString m_pane = kFirstPane;
};
