#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class Defaults;
struct HUD;

// The one scratch note, stored under "notes.scratch" at every change. It can be handed to a notes
// application as a new note by script; Linux has none that takes one, so the script queue answers
// with nothing and the note stays.
class Notes : public QObject {
    Q_OBJECT
public:
    using ScriptDone = std::function<void(std::optional<QVariantList>)>;
    // What the hand-over needs outside the model: the script queue and the island's HUD.
    struct Hooks {
        std::function<void(const QString& source, QObject* context, ScriptDone done)> runScript;
        std::function<void(const HUD& hud, std::optional<double> seconds)> flash;
    };

    static Notes& shared();
    explicit Notes(Defaults& store, Hooks hooks = {}, QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    // Sends the trimmed note to the notes application; nothing for a blank note. The outcome is a
    // HUD: saved (the note is emptied) or not available (the note stays).
    void saveToNotes();

    // Runs of characters that are not white space; line breaks count as white space.
    static int wordCount(const QString& text);
    // The note as the new note's HTML body: "&", "<" and line feeds replaced, nothing else.
    static QString htmlBody(const QString& text);
    // The script that makes the note; nothing for a blank note.
    static std::optional<QString> scriptSource(const QString& text);

    static QString unavailableText();

signals:
    void textChanged(const QString& text);

private:
    Defaults& m_store;
    Hooks m_hooks;
    QString m_text;
};
