/*
 * Hosts one replaceable root view in a fixed-size window and renders it to an image. The
 * constructor already installs an island view and shows the window, so a capture needs no further
 * set-up.
 */
#include "diagnostics/SnapshotWindow.h"

#include <QPalette>
#include <QVBoxLayout>

SnapshotWindow::SnapshotWindow(QSize size, IslandMaker island, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_island(std::move(island)) {
    // Rendered, never mapped: a run on a desktop session shows nothing on the user's screens.
    setAttribute(Qt::WA_DontShowOnScreen);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgbF(0.35, 0.35, 0.35));
    setPalette(p);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFixedSize(size);
    move(-8000, 0);
    showIsland();
    show();
}

void SnapshotWindow::setRoot(QWidget* view) {
    // Without this check, passing the current root again would delete the very view being
    // installed.
    if (m_root == view) return;
    delete m_root;
    m_root = view;
    if (view) layout()->addWidget(view);
}

void SnapshotWindow::showIsland() { setRoot(m_island ? m_island() : nullptr); }

QImage SnapshotWindow::capture() {
    ensurePolished();
    return grab().toImage();
}
