#include "settings/SettingsMainWindow.h"

#include "settings/SettingsData.h"
#include "settings/SettingsLook.h"
#include "settings/SettingsState.h"
#include "settings/SettingsView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace {
// Far beyond any screen: a frame this large in the file is not one the window ever had.
constexpr int kLargestSide = 16384;
} // namespace

SettingsMainWindow::SettingsMainWindow(SettingsState& state, Defaults& store, const AppMenu::Handlers& handlers,
                                       QWidget* parent)
    : QMainWindow(parent), m_state(state), m_store(store) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setPalette(SettingsLook::palette());
    m_view = new SettingsView(m_state, this, m_store);
    setCentralWidget(m_view);
    setMenuBar(AppMenu::make(this, handlers));
    connect(&m_state, &SettingsState::paneChanged, this, &SettingsMainWindow::retitle);
    retitle();

    const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens()) screens << s->geometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableGeometry() : QRect(QPoint(0, 0), kContentSize);
    setGeometry(placement(parseFrame(m_store.stringOr(kFrameKey, QString())),
                          QSize(kContentSize.width(), kContentSize.height() + bar), screens, area));

    // The frame of a window still open when the program ends is kept as well.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (!isVisible()) return;
        saveFrame();
        m_store.sync();
    });
}

QString SettingsMainWindow::titleFor(const QString& paneID) {
    const Pane* pane = paneByID(paneID);
    return pane ? pane->title : QStringLiteral("Settings");
}

void SettingsMainWindow::retitle() { setWindowTitle(titleFor(m_state.pane())); }

QString SettingsMainWindow::frameText(const QRect& f) {
    return QStringLiteral("%1,%2,%3,%4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
}

std::optional<QRect> SettingsMainWindow::parseFrame(const QString& text) {
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || std::abs(v[i]) > kLargestSide) return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

QRect SettingsMainWindow::placement(const std::optional<QRect>& saved, QSize size, const QList<QRect>& screens,
                                    const QRect& primary) {
    QRect r = saved.value_or(QRect(QPoint(0, 0), size));
    bool seen = false;
    for (const QRect& s : screens) seen = seen || s.intersects(r);
    if (r.topLeft() != QPoint(0, 0) && seen) return r;
    r.moveCenter(primary.center());
    // Larger than the screen: its title bar stays reachable.
    if (r.top() < primary.top()) r.moveTop(primary.top());
    if (r.left() < primary.left()) r.moveLeft(primary.left());
    return r;
}

void SettingsMainWindow::saveFrame() {
    // A window drawn without ever being on a screen (the snapshot mode) has no frame to keep.
    if (testAttribute(Qt::WA_DontShowOnScreen)) return;
    m_store.set(kFrameKey, frameText(geometry()));
}

void SettingsMainWindow::closeEvent(QCloseEvent* event) {
    // The title bar's close only hides: a closed window would lose its native window, and with it
    // its place in the window manager's lists. Closes the program makes (quitting closes every
    // window, and a refusal would cancel the quit) go through.
    if (!event->spontaneous()) return QMainWindow::closeEvent(event);
    event->ignore();
    hide();
}

void SettingsMainWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    saveFrame();
}
