#include "app/InputMonitors.h"

#include "clipboard/Clipboard.h"
#include "island/NotchPanel.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

namespace {
bool isTextInput(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

// What the user has typed into a text input; an empty one holds nothing a digit could add to.
bool holdsText(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) return !line->text().isEmpty();
    if (const auto* edit = qobject_cast<const QTextEdit*>(w)) return !edit->document()->isEmpty();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->document()->isEmpty();
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return !combo->currentText().isEmpty();
    return true; // a spin box's digits are its value
}

// The panel's own passing windows (menus, hover cards, tooltips) are part of it; every other window
// of ours is a window of its own, like another program's.
bool partOfPanel(const QWindow* w, const QWindow* panel) {
    const Qt::WindowType type = w->type();
    if (type == Qt::Popup || type == Qt::ToolTip) return true;
    for (const QWindow* parent = w->transientParent(); parent; parent = parent->transientParent())
        if (parent == panel) return true;
    return false;
}
} // namespace

InputMonitors::InputMonitors(NotchPanel* panel, NotchModel& model, QObject* parent)
    : QObject(parent), m_panel(panel), m_model(model) {
    connect(&m_pointer, &PointerMonitor::moved, this, [this](QPointF p) {
        if (mouseMoved) mouseMoved(p);
    });
    // A left or right click elsewhere closes the panel; the other buttons leave it as it is.
    connect(&m_pointer, &PointerMonitor::pressed, this, [this](Qt::MouseButton b, QPointF p) {
        if (b == Qt::LeftButton || b == Qt::RightButton) mouseDown(p);
    });
}

InputMonitors::~InputMonitors() {
    if (m_started && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool InputMonitors::start(QString* why) {
    if (!m_started) {
        m_started = true;
        QCoreApplication::instance()->installEventFilter(this);
    }
    return m_pointer.start(why);
}

bool InputMonitors::panelWindowAt(QPointF location) const {
    const QWindow* panelWindow = m_panel ? m_panel->windowHandle() : nullptr;
    for (const QWindow* w : QGuiApplication::topLevelWindows())
        if (w != panelWindow && w->isVisible() && !(w->flags() & Qt::WindowTransparentForInput) &&
            w->geometry().contains(location.toPoint()) && partOfPanel(w, panelWindow))
            return true;
    return false;
}

void InputMonitors::mouseDown(QPointF location) {
    if (!m_model.isOpen() || m_model.pinned()) return;
    if (m_model.contains(location) || panelWindowAt(location)) return;
    m_model.close();
}

IslandKeys::State InputMonitors::panelState() const {
    IslandKeys::State s;
    s.isOpen = m_model.isOpen();
    s.tab = m_model.tab();
    s.pasteNumbers = Defaults::shared().boolValue("clipboard.pasteNumbers");
    if (s.tab == Tab::Clipboard && s.pasteNumbers) s.clips = Clipboard::shared().ordered().size();
    const QWidget* focus = QApplication::focusWidget();
    // An empty search field does not hold the digits back: they paste, as the tab's hint says.
    s.textFocus = m_panel && focus && m_panel->isAncestorOf(focus) && isTextInput(focus) && holdsText(focus);
    return s;
}

bool InputMonitors::panelEvent(QEvent* event) {
    const IslandKeys::Decision d = IslandKeys::decide(*event, panelState());
    using A = IslandKeys::Decision::Action;
    switch (d.action) {
    case A::Pass: return false;
    case A::OpenSettings: SettingsWindow::show(std::nullopt); break;
    case A::Close: m_model.close(); break;
    case A::Paste: {
        const QList<Clip> clips = Clipboard::shared().ordered();
        if (d.clip > clips.size()) return false;
        Clipboard::shared().paste(clips[d.clip - 1]);
        break;
    }
    }
    return true;
}

bool InputMonitors::eventFilter(QObject* watched, QEvent* event) {
    // Only what is delivered to the notch panel's own window: keys reach the focus window first,
    // mouse presses the window under the pointer.
    const QEvent::Type t = event->type();
    if (t != QEvent::KeyPress && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) return false;
    if (!m_panel || watched != m_panel->windowHandle()) return false;
    return panelEvent(event);
}
