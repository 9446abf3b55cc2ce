/*
 * Holds one text in memory, writes it to the store at each change and then announces it. Saving
 * passes the text to a hook that answers through a callback: success empties the note by way of
 * setText, so the store and the editors follow, and another outcome only flashes a message. A hook
 * the caller leaves empty gets a default.
 */
#include "quicktools/notes/Notes.h"

#include "core/NotchModel.h"
#include "platform/base/HandBack.h"
#include "platform/files/Defaults.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString kKey = QStringLiteral("notes.scratch");
}

Notes& Notes::shared() {
    // Never deleted, so it outlives the widgets that keep a reference to it.
    static Notes* notes = new Notes(Defaults::shared());
    return *notes;
}

Notes::Notes(Defaults& store, Hooks hooks, QObject* parent)
    : QObject(parent), m_store(store), m_hooks(std::move(hooks)), m_text(store.stringOr(kKey, QString())) {
    if (!m_hooks.save) m_hooks.save = gnoteSave(QDBusConnection::sessionBus());
    if (!m_hooks.flash)
        m_hooks.flash = [](const HUD& hud, std::optional<double> seconds) { NotchModel::shared().flash(hud, seconds); };
}

std::function<void(const QString&, QObject*, Notes::SaveDone)> Notes::gnoteSave(const QDBusConnection& bus) {
    return [bus](const QString& text, QObject* context, SaveDone done) {
        // The bus and the text are captured by value, because the work runs on a pool thread and
        // can outlast this call.
        auto work = QtConcurrent::run([bus, text] { return Gnote::save(bus, text).outcome; });
        handBack(work, context, std::move(done));
    };
}

void Notes::setText(const QString& text) {
    // Ends the loop between model and editors: an editor filled from textChanged reports the same
    // text back and stops here.
    if (text == m_text) return;
    // Field and store change before the signal, so a slot that reads text() gets the new value.
    m_text = text;
    m_store.set(kKey, m_text);
    emit textChanged(m_text);
}

QString Notes::unavailableText() {
    return QStringLiteral("No notes application that takes notes (gnote) is installed");
}

QString Notes::refusedText() { return QStringLiteral("Gnote did not take the note"); }

int Notes::wordCount(const QString& text) {
    int count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        // A word counts at its first character: "a  b" gives 2, and spaces at the ends add
        // nothing.
        if (!space && !inWord) ++count;
        inWord = !space;
    }
    return count;
}

void Notes::saveToNotes() {
    if (m_text.trimmed().isEmpty()) return;
    QPointer<Notes> self(this);
    m_hooks.save(m_text, this, [self](Gnote::Outcome outcome) {
        // The answer may come after this object is gone; the pointer is null then.
        if (!self) return;
        if (outcome == Gnote::Outcome::Saved) {
            self->setText(QString());
            self->m_hooks.flash(HUD::message(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Saved to Notes"),
                                             NamedColors::color(NamedColor::Yellow)),
                                1.5);
            return;
        }
        // The note stays, to be saved another way or again.
        const QString why = outcome == Gnote::Outcome::NotInstalled ? unavailableText() : refusedText();
        self->m_hooks.flash(
            HUD::message(QStringLiteral("exclamationmark.triangle.fill"), why, NamedColors::color(NamedColor::Orange)),
            std::nullopt);
    });
}
