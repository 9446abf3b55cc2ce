/*
 * Shows a file as an icon with an optional name and turns mouse input into actions on it. The icon
 * is looked up and rendered once, at construction, so later changes to the file do not show. A
 * left press records where a drag may start, and moving far enough from there begins it. Opening,
 * revealing and copying the path are done here, while sending and removing are left to callbacks
 * that may be unset.
 */
#include "ui/FileTile.h"

#include "platform/apps/FileManager.h"
#include "platform/x11/Pasteboard.h"
#include "ui/Look.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDrag>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kNameHeight = 13;

QFont nameFont() { return Look::font(10); }

QIcon iconFor(const QString& path) {
    const QFileInfo info(path);
    // A path that no longer exists skips the provider and gets its icon from the type its name
    // suggests.
    if (info.exists()) {
        static QFileIconProvider provider;
        const QIcon icon = provider.icon(info);
        // An icon can be non-null and still offer no sizes, which would draw as nothing, so that
        // case goes on to the theme and then to the style's standard icon.
        if (!icon.isNull() && !icon.availableSizes().isEmpty()) return icon;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QIcon themed = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (!themed.isNull()) return themed;
    return QApplication::style()->standardIcon(info.isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

} // namespace

FileTile::FileTile(const QUrl& url, int size, QWidget* parent) : QWidget(parent), m_url(url), m_size(size) {
    const int width = showsName() ? kNamedWidth : size;
    // At size 48 the tile is 76 wide and 48 + 4 + 13 = 65 high; at 40 it has no name and is 40×40.
    setFixedSize(width, size + (showsName() ? 4 + kNameHeight : 0));
    setToolTip(QFileInfo(url.path()).fileName());
    m_icon = iconFor(url.toLocalFile()).pixmap(QSize(size, size), devicePixelRatioF());
}

QString FileTile::shownName() const {
    if (!showsName()) return {};
    // Uses the widget's width, which the constructor has fixed by then.
    return QFontMetricsF(nameFont()).elidedText(QFileInfo(m_url.path()).fileName(), Qt::ElideMiddle, width());
}

QMimeData* FileTile::dragData() const {
    // The caller owns the result; in a drag, setMimeData passes it to the QDrag.
    auto* data = new QMimeData;
    data->setUrls({m_url});
    return data;
}

// contextMenuEvent spells out the same labels itself, so a change to either must be made in both.
QStringList FileTile::menuEntries() {
    return {"Open", "Show in Files", "Send to Phone", "Copy Path", "", "Remove from Shelf"};
}

void FileTile::open() const { QDesktopServices::openUrl(m_url); }
void FileTile::reveal() const { FileManager::reveal(m_url.toLocalFile()); }

void FileTile::copyPath() const {
    Pasteboard::clear();
    Pasteboard::putText(m_url.path());
}

void FileTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF((width() - m_size) / 2.0, 0, m_size, m_size), m_icon, QRectF(m_icon.rect()));
    if (!showsName()) return;
    p.setFont(nameFont());
    p.setPen(Look::primaryText());
    p.drawText(QRectF(0, m_size + 4, width(), kNameHeight), Qt::AlignHCenter | Qt::AlignVCenter, shownName());
}

void FileTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressAt = event->position().toPoint();
}

void FileTile::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Small movements during a click stay below the platform's drag distance and start nothing.
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    drag->setPixmap(m_icon);
    // Move is not offered, so a drop target is asked to copy or link the file. The call returns
    // only when the drag is over.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

void FileTile::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) open();
}

void FileTile::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // Menus hide their entries' tooltips by default, and the reason for a disabled entry would not
    // show.
    menu.setToolTipsVisible(true);
    menu.addAction("Open", this, &FileTile::open);
    menu.addAction("Show in Files", this, &FileTile::reveal);
    // The entry captures its own copy of the callback, so replacing the member while the menu is
    // open does not affect it.
    const auto send = m_onSend;
    QAction* toPhone = menu.addAction("Send to Phone", this, [send] {
        if (send) send();
    });
    toPhone->setEnabled(send && m_sendUnavailable.isEmpty());
    // A disabled entry with an empty reason means that no sender was set, which is when the
    // general hint is shown.
    if (!toPhone->isEnabled())
        toPhone->setToolTip(m_sendUnavailable.isEmpty() ? QStringLiteral("Send to Phone from the Shelf tab")
                                                        : m_sendUnavailable);
    menu.addAction("Copy Path", this, &FileTile::copyPath);
    menu.addSeparator();
    const auto remove = m_onRemove;
    menu.addAction("Remove from Shelf", this, [remove] {
        if (remove) remove();
    });
    menu.exec(event->globalPos());
}
