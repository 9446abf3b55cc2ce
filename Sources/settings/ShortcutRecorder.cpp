/*
 * Shows one shortcut setting and records a new one from the keyboard. startRecording releases the
 * global shortcuts and filters the application's events, keyPressed turns a fitting press into
 * text for write, and the end of listening removes the filter and reloads the shortcuts. Release
 * and reload must stay paired. What is shown comes from the store: refresh reads value() again
 * after a change instead of keeping a copy.
 */
#include "settings/ShortcutRecorder.h"

#include "core/NamedColor.h"
#include "core/Shortcut.h"
#include "core/TakenShortcuts.h"
#include "platform/files/SettingsWatch.h"
#include "platform/x11/KeyCodes.h"
#include "settings/SettingsHooks.h"
#include "ui/IslandButton.h"
#include "ui/SymbolButton.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

ShortcutRecorder::ShortcutRecorder(const QString& key, const QString& fallback, QWidget* parent, Defaults& store)
    : QWidget(parent), m_key(key), m_fallback(fallback), m_store(store) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_main = new IslandButton(QString(), this);
    m_main->setMinimumWidth(70);
    m_reset = new SymbolButton(QStringLiteral("arrow.counterclockwise"), 12, QSize(18, 18), this);
    m_reset->setToolTip(QStringLiteral("Reset to default"));
    m_clear = new SymbolButton(QStringLiteral("xmark"), 12, QSize(18, 18), this);
    m_clear->setToolTip(QStringLiteral("Clear"));
    // Another program holds the combination: the row says so instead of a shortcut that does nothing.
    m_taken = new TextLine(QStringLiteral("Taken"), 11, QFont::DemiBold, NamedColors::color(NamedColor::Orange), this);
    m_taken->setSymbol(QStringLiteral("exclamationmark.triangle.fill"));
    m_taken->hide();
    layout->addWidget(m_taken);
    layout->addWidget(m_main);
    layout->addWidget(m_reset);
    layout->addWidget(m_clear);

    connect(m_main, &QAbstractButton::clicked, this, [this] {
        if (m_recording)
            stopRecording();
        else
            startRecording();
    });
    // Reset stores the default's text under the key rather than removing the key.
    connect(m_reset, &QAbstractButton::clicked, this, [this] { write(m_fallback); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { write(QString()); });
    watchSettings(
        this, {m_key}, [this] { refresh(); }, m_store);
    connect(&TakenShortcuts::shared(), &TakenShortcuts::changed, this, [this] { refresh(); });
    refresh();
}

// isHidden asks about the mark itself, so the answer holds before the window is shown; isVisible
// would be false then.
bool ShortcutRecorder::shownTaken() const { return !m_taken->isHidden(); }

// Destroyed while listening, the recorder still owes the program its global shortcuts, which
// startRecording released.
ShortcutRecorder::~ShortcutRecorder() {
    if (m_recording) {
        qApp->removeEventFilter(this);
        SettingsHooks::reloadHotKeys();
    }
}

// A stored empty text means no shortcut and does not fall back; m_fallback counts while the key is
// absent.
QString ShortcutRecorder::value() const {
    return m_store.contains(m_key) ? m_store.string(m_key).value_or(QString()) : m_fallback;
}

void ShortcutRecorder::startRecording() {
    if (m_recording) return;
    m_recording = true;
    SettingsHooks::releaseHotKeys();
    qApp->installEventFilter(this);
    refresh();
}

void ShortcutRecorder::stopRecording() {
    if (!m_recording) return;
    m_recording = false;
    qApp->removeEventFilter(this);
    SettingsHooks::reloadHotKeys();
    refresh();
}

// Reset and Clear can come here in the middle of recording, since the filter lets mouse clicks
// through. Listening ends before the text is stored, so a refresh caused by the change shows the
// new text and not the prompt. The reload comes last, when the store already holds the new
// combination.
void ShortcutRecorder::write(const QString& text) {
    const bool listening = m_recording;
    if (listening) {
        m_recording = false;
        qApp->removeEventFilter(this);
    }
    m_store.set(m_key, text);
    SettingsHooks::reloadHotKeys();
    refresh();
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (!m_recording) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted, so no menu shortcut fires; the key press that follows is swallowed below.
        event->accept();
        return true;
    case QEvent::KeyPress: keyPressed(static_cast<QKeyEvent*>(event)); return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

void ShortcutRecorder::keyPressed(const QKeyEvent* e) {
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    const std::optional<quint16> code = KeyCodes::fromQtKey(e->key(), keypad);
    if (code == KeyCodes::Escape) {
        stopRecording();
        return;
    }
    const quint32 flags = KeyCodes::fromQtModifiers(e->modifiers()) & KeyCodes::ModifierMask;
    // A press with no modifier, or whose key has no code or no shortcut name, is dropped and
    // listening goes on: a plain A stores nothing, while Ctrl+A is stored if A is among the names.
    if (!flags || !code || !Shortcut::names().contains(*code)) return;
    write(Shortcut{*code, flags}.display());
}

void ShortcutRecorder::hideEvent(QHideEvent* e) {
    stopRecording();
    QWidget::hideEvent(e);
}

void ShortcutRecorder::refresh() {
    const QString v = value();
    m_main->setText(m_recording ? listeningText() : v.isEmpty() ? notSetText() : Shortcut::desktopText(v));
    m_main->updateGeometry();
    m_reset->setEnabled(v != m_fallback);
    m_clear->setEnabled(!v.isEmpty());
    // The mark stays away while listening, as the stored combination is then about to be replaced.
    const bool taken = !m_recording && !v.isEmpty() && TakenShortcuts::shared().taken(m_key);
    m_taken->setVisible(taken);
    const QString why = taken ? TakenShortcuts::message(v) : QString();
    m_taken->setToolTip(why);
    m_main->setToolTip(why);
}
