/*
 * Keeps at most one floating orb in step with two settings: sync() reads them and creates or
 * removes the panel held in panel(). A new panel takes its place from the saved text if
 * savedFrame() accepts it, otherwise from defaultFrame(). Drags write that text back under
 * kFrameKey once they come to rest. The menu only changes a setting, so the orb stays until sync()
 * runs again.
 */
#include "trackers/ActivityOrb.h"

#include "platform/files/Defaults.h"
#include "platform/x11/DragPlace.h"
#include "platform/x11/KeyPanel.h"
#include "platform/x11/TranslucentWindow.h"
#include "trackers/ActivityRings.h"
#include "ui/Look.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace ActivityOrb {

namespace {

class OrbPanel : public KeyPanel {
public:
    OrbPanel() : KeyPanel(Qt::WindowDoesNotAcceptFocus) {
        setObjectName(QStringLiteral("ActivityOrb"));
        setWindowTitle(QStringLiteral("Activity"));
        setFloating(true);
        setFixedSize(kSide, kSide);
        auto* rings = new ActivityRings(kRings, this);
        // (84 - 62) / 2 leaves 11 px around the rings on each side.
        const int inset = (kSide - kRings) / 2;
        rings->move(inset, inset);
        // Round on any desktop: without a compositor the window is cut to its circle.
        auto* translucent = new TranslucentWindow(
            this, [] { return std::optional<QRegion>(QRegion(0, 0, kSide, kSide, QRegion::Ellipse)); });
        // Floating was set on the window that has been replaced, so it is set again on the new
        // one.
        connect(translucent, &TranslucentWindow::recreated, this, [this] { setFloating(true); });
        // Only the user's drags store a place; a window made anew goes back to its own.
        m_drag = new DragPlace(this);
        // Stored as "x,y,84,84". savedFrame() needs all four fields, so the size has to stay in
        // the text although its value is not used on reading.
        connect(m_drag, &DragPlace::rested, this, [](const QPoint& at) {
            Defaults::shared().set(kFrameKey,
                                   QStringLiteral("%1,%2,%3,%4").arg(at.x()).arg(at.y()).arg(kSide).arg(kSide));
        });
    }
    void place(const QPoint& at) { m_drag->place(at); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // A dark veil stands in for the blurred material.
        p.setBrush(Look::black(0.72));
        // The half-pixel inset keeps the 1 px outline, which is centred on this edge, inside the
        // window: it covers 0 to 84 instead of being cut at the border.
        p.drawEllipse(QRectF(0.5, 0.5, kSide - 1, kSide - 1));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Look::white(0.12), 1));
        p.drawEllipse(QRectF(0.5, 0.5, kSide - 1, kSide - 1));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return KeyPanel::mousePressEvent(e);
        m_drag->pressed();
        // The window manager moves it; without one it follows the pointer here.
        m_grab.reset();
        if (!windowHandle() || !windowHandle()->startSystemMove()) m_grab = e->globalPosition().toPoint() - pos();
    }
    // Moves the panel only when startSystemMove() was refused. Grabbed at (520, 330) with the
    // window at (500, 300), the offset is (20, 30); a pointer at (620, 330) then puts the window
    // at (600, 300).
    void mouseMoveEvent(QMouseEvent* e) override {
        if (m_grab && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - *m_grab);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        m_grab.reset();
        KeyPanel::mouseReleaseEvent(e);
    }
    // sync() hides the panel before deleting it, so the flush happens while the panel and its
    // DragPlace still exist.
    void hideEvent(QHideEvent* e) override {
        m_drag->flush();
        KeyPanel::hideEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Hide Orb"), this,
                       [] { Defaults::shared().set(QStringLiteral("activity.orb"), false); });
        menu.exec(e->globalPos());
    }

private:
    std::optional<QPoint> m_grab;
    DragPlace* m_drag;
};

// A QPointer turns null by itself if the panel is destroyed elsewhere, and the next sync() can
// then build a new one.
QPointer<OrbPanel>& panel() {
    static QPointer<OrbPanel> p;
    return p;
}

} // namespace

// QRect::right() and bottom() are the last pixel inside, hence the + 1. For a 1920 by 1080 area at
// the origin the orb lands at (1810, 966).
QRect defaultFrame(const QRect& available) {
    return {available.right() + 1 - 110, available.bottom() + 1 - 30 - kSide, kSide, kSide};
}

// The saved width and height must be numbers but are replaced by kSide. "1810,966,10,10" gives an
// 84 px square whose centre (1851, 1007) decides: with that part of the desktop gone, the result
// is none and the default place is used.
std::optional<QRect> savedFrame(const QString& text, const QList<QRect>& screens) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    const QRect r(v[0], v[1], kSide, kSide);
    for (const QRect& s : screens)
        if (s.contains(r.center())) return r;
    return std::nullopt;
}

void sync() {
    const Defaults& d = Defaults::shared();
    const bool wanted = d.boolValue(QStringLiteral("activity.enabled")) && d.boolValue(QStringLiteral("activity.orb"));
    QPointer<OrbPanel>& p = panel();
    if (!wanted) {
        if (p) {
            p->hide();
            p->deleteLater();
            // deleteLater() leaves the object alive for a while, so the pointer is cleared now;
            // otherwise a sync() soon after would take the dying panel for a live one.
            p = nullptr;
        }
        return;
    }
    if (p) return;
    p = new OrbPanel;
    QList<QRect> screens;
    // Whole screens are used here, not the area free of panels, so an orb dragged over a desktop
    // panel keeps its place.
    for (const QScreen* s : QGuiApplication::screens()) screens << s->geometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (const auto saved = savedFrame(d.stringOr(kFrameKey, QString()), screens))
        p->place(saved->topLeft());
    else if (primary)
        p->place(defaultFrame(primary->availableGeometry()).topLeft());
    p->show();
    p->raise();
}

QWidget* window() { return panel(); }

} // namespace ActivityOrb
