#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class AIUsage;
class ClaudeLimits;
class Defaults;
class QVBoxLayout;

namespace UsageViews {
class CircleButton;
class SectionButton;
} // namespace UsageViews

// The panel tab of coding-agent tokens, cost and limits: the status line, the section row, the
// provider cards, the API-cost row, the charts of the chosen section and the footnote. While it is
// shown it asks both models for fresh figures every 30 s.
class AIUsageTab : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSectionKey = "aiUsage.lastProviderTab";
    static constexpr int kTickMs = 30 * 1000;

    explicit AIUsageTab(QWidget* parent = nullptr);
    AIUsageTab(AIUsage& ai, ClaudeLimits& limits, Defaults& defaults, QWidget* parent = nullptr);

    static QColor teal();
    static QColor green();
    static QColor modelColor(const QString& model);
    static QString dayLabel(const QDateTime& date);
    // What "+" does: the composition root opens the settings window on the AI Usage pane.
    static void setOpenSettings(std::function<void()> open);

    // The stored section, "Overview" until one is picked.
    QString section() const;
    void setSection(const QString& section);
    // Puts the usage summary on the clipboard and confirms it on the island.
    void copySummary();
    // The refresh button: a forced scan and a limits fetch now.
    void refreshNow();

    QList<UsageViews::SectionButton*> sectionButtons() const { return m_sections; }
    UsageViews::CircleButton* settingsButton() const { return m_settings; }
    UsageViews::CircleButton* refreshButton() const { return m_refresh; }
    UsageViews::CircleButton* copyButton() const { return m_copy; }
    bool ticking() const { return m_tick.isActive(); }
    // The content below the section row, by part: "claudeCard", "codexCard", "apiRow", "forecast",
    // "perDay", "streak", "footnote".
    QWidget* part(const QString& name) const;
    QStringList parts() const;
    // The status line's texts: the chip, then "Working" or the time since the last activity.
    QStringList statusTexts() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void tick();

    AIUsage& m_ai;
    ClaudeLimits& m_limits;
    Defaults& m_defaults;
    QTimer m_tick;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_status = nullptr;
    QPointer<QWidget> m_body;
    QList<UsageViews::SectionButton*> m_sections;
    UsageViews::CircleButton* m_settings = nullptr;
    UsageViews::CircleButton* m_refresh = nullptr;
    UsageViews::CircleButton* m_copy = nullptr;
};
