#include "quicktools/notes/Notes.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/session/PlayerScripting.h"

#include <QPointer>

namespace {
const QString kKey = QStringLiteral("notes.scratch");
}

Notes& Notes::shared() {
    static Notes* notes = new Notes(Defaults::shared());
    return *notes;
}

Notes::Notes(Defaults& store, Hooks hooks, QObject* parent)
    : QObject(parent), m_store(store), m_hooks(std::move(hooks)), m_text(store.stringOr(kKey, QString())) {
    if (!m_hooks.runScript)
        m_hooks.runScript = [](const QString& source, QObject* context, ScriptDone done) {
            PlayerScripting::shared().runScript(source, context, std::move(done));
        };
    if (!m_hooks.flash)
        m_hooks.flash = [](const HUD& hud, std::optional<double> seconds) { NotchModel::shared().flash(hud, seconds); };
}

void Notes::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    m_store.set(kKey, m_text);
    emit textChanged(m_text);
}

QString Notes::unavailableText() { return QStringLiteral("Saving to Notes is not available on Linux"); }

int Notes::wordCount(const QString& text) {
    int count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        if (!space && !inWord) ++count;
        inWord = !space;
    }
    return count;
}

QString Notes::htmlBody(const QString& text) {
    QString body = text;
    body.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    body.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return body;
}

std::optional<QString> Notes::scriptSource(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    QString escaped = htmlBody(trimmed);
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("tell application \"Notes\" to make new note with properties {body:\"") + escaped +
           QStringLiteral("\"}");
}

void Notes::saveToNotes() {
    const auto source = scriptSource(m_text);
    if (!source) return;
    QPointer<Notes> self(this);
    m_hooks.runScript(*source, this, [self](std::optional<QVariantList> result) {
        if (!self) return;
        if (result) {
            self->setText(QString());
            self->m_hooks.flash(HUD::message(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Saved to Notes"),
                                             NamedColors::color(NamedColor::Yellow)),
                                1.5);
            return;
        }
        // No notes application here can be scripted; the note stays for another way out.
        self->m_hooks.flash(HUD::message(QStringLiteral("exclamationmark.triangle.fill"), unavailableText(),
                                         NamedColors::color(NamedColor::Orange)),
                            std::nullopt);
    });
}
