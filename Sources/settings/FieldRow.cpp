/*
 * Edits one stored text: a plain setting, written on every edit, or a secret kept in the keyring.
 * Coming into view loads the field, and going out of view empties a secret one. Secret reads and
 * saves run in order on one worker and post their results back to the application object's thread,
 * by which time the row may be hidden or deleted.
 */
#include "settings/FieldRow.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/SerialQueue.h"
#include "platform/session/Keyring.h"
#include "settings/SettingsHooks.h"
#include "settings/SettingsLook.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// One queue, so a read never overtakes a save made before it.
QThreadPool* keyringQueue() {
    static QThreadPool* pool = newSerialQueue();
    return pool;
}
} // namespace

bool FieldRow::isSecretKey(const QString& key) { return key.endsWith(QLatin1String("token"), Qt::CaseSensitive); }

QString FieldRow::saveFailedText() { return QStringLiteral("Couldn't save to the keyring"); }

FieldRow::FieldRow(const QString& key, const QString& placeholder, QWidget* parent, Defaults& store)
    : QWidget(parent), m_key(key), m_secret(isSecretKey(key)), m_store(store) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(SettingsLook::rowPadding());
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(placeholder);
    m_field->setFont(Look::font(13));
    m_field->setPalette(SettingsLook::palette());
    layout->addWidget(m_field, 1);
    if (m_secret) {
        m_field->setEchoMode(QLineEdit::Password);
        // Keeps the typed secret out of input methods. It follows setEchoMode, which sets this
        // attribute itself.
        m_field->setAttribute(Qt::WA_InputMethodEnabled, false);
        m_save = new IslandButton(QStringLiteral("Save"), this);
        layout->addWidget(m_save);
        connect(m_save, &QAbstractButton::clicked, this, &FieldRow::save);
        connect(m_field, &QLineEdit::returnPressed, this, &FieldRow::save);
    } else {
        // textEdited fires for the user's edits only, so the setText in load() is not written back
        // to the store.
        connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { m_store.set(m_key, text); });
    }
}

void FieldRow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A second show event with no hide between them must not load again, as that would replace
    // text being typed.
    if (!m_visible) {
        m_visible = true;
        ++m_shown;
        load();
    }
}

void FieldRow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // The text lives only while the row is shown.
    m_visible = false;
    if (m_secret) m_field->clear();
}

void FieldRow::load() {
    if (!m_secret) {
        m_field->setText(m_store.string(m_key).value_or(QString()));
        return;
    }
    m_field->clear();
    // With no read made, the field stays empty, yet loaded is still emitted so that a waiting
    // caller goes on.
    if (!SettingsHooks::secretsReadable()) {
        emit loaded();
        return;
    }
    QPointer<FieldRow> self(this);
    const quint64 shown = m_shown;
    const QString key = m_key;
    // The worker gets copies and never follows self; the pointer is tested and used only in the
    // posted call.
    keyringQueue()->start([self, shown, key] {
        const std::optional<QString> text = Keyring::get(key, true);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, shown, text] {
                if (!self) return;
                // If the row is shown as 1, hidden, and shown again as 2 before the first read
                // returns, that read carries 1 and is dropped; the second one fills the field.
                if (self->m_visible && self->m_shown == shown) self->m_field->setText(text.value_or(QString()));
                emit self->loaded();
            },
            Qt::QueuedConnection);
    });
}

void FieldRow::save() {
    if (!m_secret) return;
    QPointer<FieldRow> self(this);
    const QString key = m_key;
    // Taken at the press, so hiding the row, which clears the field, does not change what is
    // saved.
    const QString text = m_field->text();
    keyringQueue()->start([self, key, text] {
        const bool ok = Keyring::set(key, text);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ok] {
                // The failure is flashed even when the row is gone; only the signal needs the row.
                if (!ok)
                    NotchModel::shared().flash(HUD::message(QStringLiteral("exclamationmark.triangle.fill"),
                                                            saveFailedText(), NamedColors::color(NamedColor::Orange)),
                                               3);
                if (self) emit self->saved(ok);
            },
            Qt::QueuedConnection);
    });
}
