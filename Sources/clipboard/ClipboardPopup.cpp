#include "clipboard/ClipboardPopup.h"

#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardPopupView.h"
#include "platform/files/Defaults.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace {
constexpr int kMargin = 8;
constexpr int kGap = 6;

bool isTextField(QObject* o) {
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) ||
           qobject_cast<QAbstractSpinBox*>(o);
}

int digitOf(const QKeyEvent* e) {
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_9) return e->key() - Qt::Key_0;
    return 0;
}
} // namespace

ClipboardPopup& ClipboardPopup::shared() {
    static ClipboardPopup* instance = new ClipboardPopup;
    return *instance;
}

QWidget* ClipboardPopup::panel() const { return m_panel.data(); }

bool ClipboardPopup::isShown() const { return !m_panel.isNull(); }

QRect ClipboardPopup::frameFor(const QRect& anchor, const QRect& visible) {
    const int w = ClipboardPopupView::kWidth, h = ClipboardPopupView::kHeight;
    // QRect::center rounds down a pixel early for even widths; the true middle is x + width / 2.
    int left = anchor.x() + anchor.width() / 2 - w / 2;
    left = std::max(left, visible.left() + kMargin);
    left = std::min(left, visible.right() + 1 - w - kMargin);
    int top = anchor.bottom() + 1 + kGap;
    if (top + h > visible.bottom() + 1) {
        const int above = anchor.top() - kGap - h;
        top = above >= visible.top() ? above : std::max(visible.top(), visible.bottom() + 1 - h);
    }
    return {left, top, w, h};
}

void ClipboardPopup::show(const QRect& anchor) {
    const QRect at = anchor.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : anchor;
    QScreen* screen = QGuiApplication::screenAt(at.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    close();
    auto* view = new ClipboardPopupView([this] { close(); });
    view->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setGeometry(frameFor(at, screen->availableGeometry()));
    // Qt closes the popup itself on a click outside it; follow that.
    connect(view, &ClipboardPopupView::hidden, this, &ClipboardPopup::close);
    m_panel = view;
    qApp->installEventFilter(this);
    view->show();
    view->activateWindow();
}

void ClipboardPopup::close() {
    qApp->removeEventFilter(this);
    ClipboardPopupView* view = m_panel.data();
    m_panel = nullptr;
    if (!view) return;
    view->disconnect(this);
    view->close();
}

void ClipboardPopup::toggle(const QRect& anchor) {
    if (isShown())
        close();
    else
        show(anchor);
}

bool ClipboardPopup::eventFilter(QObject* watched, QEvent* event) {
    if (!m_panel) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    const bool inPanel = widget->window() == m_panel;
    if (event->type() == QEvent::KeyPress) {
        if (!inPanel) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (!Defaults::shared().boolValue("clipboard.pasteNumbers") || isTextField(watched)) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const int n = digitOf(key);
        const QList<Clip> clips = Clipboard::shared().ordered();
        if (n < 1 || n > clips.size()) return false;
        close();
        Clipboard::shared().paste(clips[n - 1]);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && !inPanel) {
        // A click in another window of ours closes the popup and goes on to that window.
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton) close();
    }
    return false;
}
