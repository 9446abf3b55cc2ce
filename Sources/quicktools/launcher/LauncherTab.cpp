/*
 * Shows the pinned applications as a grid of tiles with an Add tile at the end. Tiles don't change
 * the list themselves: their clicks and menu signals go to the Launcher, whose appsChanged signal
 * makes LauncherTab::rebuild replace all the tiles. New tiles start with a name and symbol taken
 * from the path, and a worker then reads the entries and supplies the real names and icons. A
 * generation number ties each answer to the rebuild that asked for it.
 */
#include "quicktools/launcher/LauncherTab.h"

#include "core/NotchModel.h"
#include "platform/apps/DesktopEntries.h"
#include "quicktools/launcher/Launcher.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int kNameFont = 10;
constexpr int kSpacing = 4;

// Holds plain strings, so it can be filled on a worker; the icon itself is made later in
// setDetails, on the main thread.
struct Details {
    QString path;
    QString name;
    QString icon;
};

// What a tile shows for a path: an entry's Name and Icon, a folder's own name, else the file name.
Details describe(const QString& path) {
    const QFileInfo info(path);
    // A folder keeps its full name, dots included: "site.old" stays "site.old", where
    // completeBaseName would give "site".
    if (info.isDir()) return {path, info.fileName(), QStringLiteral("folder")};
    if (const std::optional<DesktopEntries::Entry> e = DesktopEntries::read(path)) return {path, e->name, e->icon};
    return {path, info.completeBaseName(), QString()};
}

void drawSymbol(QPainter& p, const QRectF& rect, const QString& symbol, int size, const QColor& color) {
    const Symbols::Entry* e = Symbols::find(symbol);
    // An unknown symbol draws nothing. Otherwise the painter is left with this font and pen, so
    // callers set their own before drawing text.
    if (!e) return;
    p.setFont(Symbols::font(size));
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&e->codepoint, 1));
}

// Shared by both tile types, so the Add tile lines up with the others in its row.
int tileHeight() { return LauncherTile::kIcon + kSpacing + QFontMetrics(Look::font(kNameFont)).height(); }

} // namespace

// Only the text of the path is used here, so making a tile reads no entry file; the name and
// symbol stand until setDetails is called.
LauncherTile::LauncherTile(const QString& path, QWidget* parent)
    : StyledButton(parent), m_path(path), m_name(QFileInfo(path).completeBaseName()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fallbackSymbol =
        QFileInfo(path).suffix() == QLatin1String("desktop") ? QStringLiteral("app") : QStringLiteral("folder.fill");
    setToolTip(m_name);
}

void LauncherTile::setDetails(const QString& name, const QString& icon) {
    // An empty name keeps the one derived from the path, so a tile is not left blank by an entry
    // without a name.
    if (!name.isEmpty()) m_name = name;
    setToolTip(m_name);
    // Corrects the guess made from the suffix, as for a folder whose name ends in ".desktop".
    if (icon == QLatin1String("folder")) m_fallbackSymbol = QStringLiteral("folder.fill");
    m_icon = icon.isEmpty() ? QIcon() : QDir::isAbsolutePath(icon) ? QIcon(icon) : QIcon::fromTheme(icon);
    update();
}

QSize LauncherTile::sizeHint() const { return {kIcon + 8, tileHeight()}; }

void LauncherTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.6 : 1);
    const QRectF iconRect((width() - kIcon) / 2.0, 0, kIcon, kIcon);
    const QPixmap pixmap = m_icon.isNull() ? QPixmap() : m_icon.pixmap(QSize(kIcon, kIcon), devicePixelRatioF());
    // Tests the pixmap rather than the icon, because a theme name or file that cannot be resolved
    // may give an icon without an image.
    if (!pixmap.isNull()) {
        p.drawPixmap(iconRect, pixmap, QRectF(pixmap.rect()));
    } else {
        QPainterPath square;
        square.addRoundedRect(iconRect.adjusted(2, 2, -2, -2), 10, 10);
        p.fillPath(square, Look::white(0.12));
        drawSymbol(p, iconRect, m_fallbackSymbol, 24, Look::white(0.8));
    }
    if (hovering()) {
        QPainterPath glow;
        glow.addRoundedRect(iconRect, 10, 10);
        p.fillPath(glow, Look::white(0.07));
    }
    const QFont font = Look::font(kNameFont);
    p.setFont(font);
    p.setPen(Look::primaryText());
    // Takes the height left below the icon and the gap, which tileHeight sizes for one line of
    // text; longer names are cut with an ellipsis.
    const QRectF textRect(0, kIcon + kSpacing, width(), height() - kIcon - kSpacing);
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetrics(font).elidedText(m_name, Qt::ElideRight, width()));
}

void LauncherTile::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Move Earlier"), this, [this] { emit moveRequested(-1); });
    menu.addAction(QStringLiteral("Move Later"), this, [this] { emit moveRequested(1); });
    menu.addAction(QStringLiteral("Remove"), this, [this] { emit removeRequested(); });
    // Blocks until the menu closes, and the chosen action's signal is emitted before this handler
    // returns.
    menu.exec(event->globalPos());
}

LauncherAddTile::LauncherAddTile(QWidget* parent) : StyledButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LauncherAddTile::sizeHint() const { return {LauncherTile::kIcon + 8, tileHeight()}; }

void LauncherAddTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.6 : hovering() ? 1 : 0.85);
    const QColor color = Look::secondaryText();
    const QRectF frame((width() - LauncherTile::kIcon) / 2.0, 0, LauncherTile::kIcon, LauncherTile::kIcon);
    QPen pen(color, 1);
    pen.setDashPattern({4, 4});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1 px line on whole pixels and keeps it inside the frame.
    p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    drawSymbol(p, frame, QStringLiteral("plus"), 20, color);
    p.setFont(Look::font(kNameFont));
    p.setPen(color);
    p.drawText(QRectF(0, LauncherTile::kIcon + kSpacing, width(), height() - LauncherTile::kIcon - kSpacing),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Add"));
}

LauncherTab::LauncherTab(QWidget* parent) : LauncherTab(Launcher::shared(), parent) {}

LauncherTab::LauncherTab(Launcher& launcher, QWidget* parent) : QWidget(parent), m_launcher(launcher) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(12);
    // Equal stretch keeps the columns the same width even when the last row is not full.
    for (int c = 0; c < kColumns; ++c) m_grid->setColumnStretch(c, 1);
    column->addLayout(m_grid);
    m_hint = new QLabel(QStringLiteral("Choose Add to pin the applications you open most. Right-click one to move or "
                                       "remove it."),
                        content);
    m_hint->setFont(Look::font(12));
    QPalette pal = m_hint->palette();
    pal.setColor(QPalette::WindowText, Look::tertiaryText());
    m_hint->setPalette(pal);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(16, 12, 16, 16);
    column->addWidget(m_hint);
    column->addStretch(1);
    // Has to exist before the first rebuild, which places it in the grid and uses its parent for
    // the new tiles.
    m_add = new LauncherAddTile(content);
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_launcher.chooseAndAdd(window()); });
    layout->addWidget(islandScrollArea(content, this));
    connect(&m_launcher, &Launcher::appsChanged, this, &LauncherTab::rebuild);
    rebuild();
}

void LauncherTab::rebuild() {
    for (LauncherTile* tile : m_tiles) {
        // Deletion is deferred, so without hiding, the old tile would stay visible over the new
        // ones for a moment.
        tile->hide();
        m_grid->removeWidget(tile);
        // Not a plain delete: a move or remove request comes from the tile's own menu handler,
        // which is still running at this point.
        tile->deleteLater();
    }
    m_tiles.clear();
    // Taken out and put back after the last tile, since its cell depends on the number of
    // applications.
    m_grid->removeWidget(m_add);
    const QStringList apps = m_launcher.apps();
    for (int i = 0; i < apps.size(); ++i) {
        const QString path = apps[i];
        auto* tile = new LauncherTile(path, m_add->parentWidget());
        m_grid->addWidget(tile, i / kColumns, i % kColumns);
        // The handlers copy the path rather than the index, so they name the right application
        // whatever its place in the list.
        connect(tile, &QAbstractButton::clicked, this, [path] {
            Launcher::open(path);
            NotchModel::shared().close();
        });
        connect(tile, &LauncherTile::moveRequested, this, [this, path](int offset) { m_launcher.move(path, offset); });
        connect(tile, &LauncherTile::removeRequested, this, [this, path] { m_launcher.remove(path); });
        m_tiles << tile;
    }
    // With no applications this is row 0, column 0; with exactly kColumns of them, Add starts row
    // 1.
    m_grid->addWidget(m_add, int(apps.size()) / kColumns, int(apps.size()) % kColumns);
    m_hint->setVisible(apps.isEmpty());

    // Names and icons come from the entry files, read on a worker.
    m_detailsLoaded = false;
    // Two quick changes start two reads. The first answer carries the older number and is dropped,
    // as its order may no longer match the tiles; m_detailsLoaded stays false until the latest
    // answer lands.
    const int generation = ++m_generation;
    auto* watcher = new QFutureWatcher<QList<Details>>(this);
    connect(watcher, &QFutureWatcher<QList<Details>>::finished, this, [this, watcher, generation] {
        // Placed before the generation test, so the watcher of a dropped answer is freed as well.
        watcher->deleteLater();
        if (generation != m_generation) return;
        const QList<Details> details = watcher->result();
        // The worker keeps the order of the list the tiles were built from, so equal indexes mean
        // the same path.
        for (qsizetype i = 0; i < details.size() && i < m_tiles.size(); ++i)
            m_tiles[i]->setDetails(details[i].name, details[i].icon);
        m_detailsLoaded = true;
    });
    // Works on its own copy of the list, so the worker never touches the launcher or the tiles.
    watcher->setFuture(QtConcurrent::run([apps] {
        QList<Details> out;
        for (const QString& path : apps) out << describe(path);
        return out;
    }));
}
