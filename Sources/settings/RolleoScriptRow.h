#pragma once

#include "platform/files/Defaults.h"

#include <QWidget>

class QPlainTextEdit;
class TextBlock;

// The prompter's script: "Script" with its running word count above an editor that stores the
// whole text under "rolleo.script" at every keystroke, untrimmed.
class RolleoScriptRow : public QWidget {
    Q_OBJECT
public:
    explicit RolleoScriptRow(QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    QPlainTextEdit* editor() const { return m_editor; }
    TextBlock* count() const { return m_count; }

    // Pieces between white-space characters, empty ones dropped.
    static int wordCount(const QString& text);

private:
    void showCount();

    Defaults& m_store;
    QPlainTextEdit* m_editor;
    TextBlock* m_count;
};
