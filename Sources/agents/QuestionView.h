#pragma once

#include "agents/AgentHook.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <optional>

class IslandButton;
class NotchModel;
class QuietButton;
class QVBoxLayout;
class TextBlock;

// The title of one question: its header, "Pick any" and the step dots when any applies, then the
// question's text wrapped over as many lines as it needs.
class QuestionTitle : public QWidget {
    Q_OBJECT
public:
    QuestionTitle(const AgentHook::Question& question, int step, int count, QWidget* parent = nullptr);
    // Whether the row above the text shows.
    bool hasRow() const { return m_row != nullptr; }
    QString text() const;

private:
    QWidget* m_row = nullptr;
    TextBlock* m_text = nullptr;
};

// One option of a question as its button shows it: the mark, the label (a "(Recommended)" marker
// becomes a tag), the note, and a background that says whether it is picked or chosen. Paints the
// hover state of the button that holds it.
class OptionRow : public QWidget {
    Q_OBJECT
public:
    OptionRow(const AgentHook::Question::Option& option, bool multi, QWidget* parent = nullptr);
    QString label() const { return m_label; }
    QString shownText() const;
    bool recommended() const { return m_recommended; }
    // Whether the label or the note is shown cut.
    bool isCut() const { return m_cut; }
    void setState(bool on, bool chosen);
    bool on() const { return m_on; }
    bool chosen() const { return m_chosen; }
    // The mark's symbol for the state and hover.
    QString mark(bool hovering) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hovering() const;
    QString m_label;
    bool m_multi;
    bool m_recommended = false;
    bool m_cut = false;
    bool m_on = false;
    bool m_chosen = false;
    TextBlock* m_text = nullptr;
};

// The island of a request that asks questions: one question at a time, answered by a click (or by
// picking several and "Send"/"Next"), the answers sent after the last; "Answer in Terminal" gives
// the request back to the agent's terminal.
class QuestionView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCommitDelay = 0.35;

    QuestionView(const AgentHook::Request& request, AgentHook& hook, NotchModel& island, QWidget* parent = nullptr);

    int step() const { return m_step; }
    const AgentHook::Question& question() const;
    QList<OptionRow*> options() const { return m_rows; }
    QStringList picked() const { return m_picked; }
    std::optional<QString> chosen() const { return m_chosen; }
    QuestionTitle* title() const { return m_title; }
    // "Send" or "Next" for a question with several answers; none for a single choice.
    IslandButton* confirmButton() const { return m_confirm; }
    QuietButton* terminalButton() const { return m_terminal; }

    // What a click on the option with that label does.
    void choose(const QString& label);
    // What "Send"/"Next" does.
    void confirm();

private:
    void build(bool animated);
    void commit(const QString& answer);
    void refreshRows();
    void placeBelowNotch();

    AgentHook::Request m_request;
    AgentHook& m_hook;
    NotchModel& m_island;
    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_block = nullptr;
    QuestionTitle* m_title = nullptr;
    QList<OptionRow*> m_rows;
    IslandButton* m_confirm = nullptr;
    QuietButton* m_terminal = nullptr;
    int m_step = 0;
    QMap<QString, QString> m_answers;
    QStringList m_picked;
    std::optional<QString> m_chosen;
};
