#pragma once

#include "platform/session/Gnote.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Defaults;
struct HUD;

// The one scratch note, stored under "notes.scratch" at every change. It can be handed to gnote
// as a new note; where gnote is not installed, or does not take it, the note stays.
class Notes : public QObject {
    Q_OBJECT
public:
    using SaveDone = std::function<void(Gnote::Outcome)>;
    // What the hand-over needs outside the model: the notes application and the island's HUD.
    struct Hooks {
        std::function<void(const QString& text, QObject* context, SaveDone done)> save;
        std::function<void(const HUD& hud, std::optional<double> seconds)> flash;
    };

    // Saving into the gnote on `bus`, off the main thread.
    static std::function<void(const QString&, QObject*, SaveDone)> gnoteSave(const QDBusConnection& bus);

    static Notes& shared();
    explicit Notes(Defaults& store, Hooks hooks = {}, QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    // Sends the trimmed note to the notes application; nothing for a blank note. The outcome is a
    // HUD: saved (the note is emptied), or not installed or refused (the note stays).
    void saveToNotes();

    // Runs of characters that are not white space; line breaks count as white space.
    static int wordCount(const QString& text);

    static QString unavailableText();
    static QString refusedText();

signals:
    void textChanged(const QString& text);

private:
    Defaults& m_store;
    Hooks m_hooks;
    QString m_text;
};
