#pragma once

#include "platform/files/Defaults.h"

#include <QWidget>

class IslandButton;
class SymbolButton;
class TextLine;
class QKeyEvent;

// Shows a global shortcut setting and records a new one. A click on the main button listens: every
// key press in the program is swallowed (so Ctrl+Q quits nothing), Escape ends without a change,
// and the first key with one of ⌃⌥⇧⌘ whose key a shortcut may use is stored as its display text.
// While it listens the program lets go of its global shortcuts, so the combination reaches it
// rather than the action bound to it; every end grabs them again. Reset puts the row's default
// back, Clear stores "" (no shortcut). Hiding the recorder ends listening. A combination another
// program holds is shown as taken.
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    ShortcutRecorder(const QString& key, const QString& fallback, QWidget* parent = nullptr,
                     Defaults& store = Defaults::shared());
    ~ShortcutRecorder() override;

    QString value() const;
    bool recording() const { return m_recording; }
    void startRecording();
    void stopRecording();

    IslandButton* mainButton() const { return m_main; }
    SymbolButton* resetButton() const { return m_reset; }
    SymbolButton* clearButton() const { return m_clear; }
    // The row says another program holds its combination ("Taken", the reason as its tooltip).
    bool shownTaken() const;

    static QString listeningText() { return QStringLiteral("Type keys…"); }
    static QString notSetText() { return QStringLiteral("Not Set"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void keyPressed(const QKeyEvent* event);
    void write(const QString& text);
    void refresh();
    QString m_key;
    QString m_fallback;
    Defaults& m_store;
    IslandButton* m_main;
    SymbolButton* m_reset;
    SymbolButton* m_clear;
    TextLine* m_taken;
    bool m_recording = false;
};
