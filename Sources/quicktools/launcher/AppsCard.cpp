/*
 * Shows the first pinned applications as icon cells and opens them on click. AppsCard::rebuild
 * makes the cells, fills in the icons already cached and asks the shared cache for the rest. The
 * cache reads icon names on a worker, builds the icons on the main thread and then calls showIcons
 * on each card that follows it. Cards enter the cache in their constructor and leave it in their
 * destructor, because it holds plain pointers to them.
 */
#include "quicktools/launcher/AppsCard.h"

#include "platform/apps/DesktopEntries.h"
#include "platform/apps/RunningApps.h"
#include "quicktools/launcher/Launcher.h"
#include "ui/ClearLayout.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace {

// Raised on worker threads and read through iconReads on the caller's, hence atomic.
std::atomic<int> g_reads{0};

// A path's icon name: its entry's Icon, "folder" for a folder, empty when neither gives one.
QString iconName(const QString& path) {
    ++g_reads;
    // Tested before the entry is read, so a folder is never parsed as one.
    if (QFileInfo(path).isDir()) return QStringLiteral("folder");
    if (const std::optional<DesktopEntries::Entry> e = DesktopEntries::read(path)) return e->icon;
    return {};
}

// The icons of every card, on the main thread; each path is read once and kept, so showing the
// home tab again neither reads entry files nor looks in the icon theme again.
class IconCache : public QObject {
public:
    static IconCache& shared() {
        // Never deleted, so a card destroyed late in the program can still call forget on it.
        static IconCache* cache = new IconCache;
        return *cache;
    }
    std::optional<QIcon> icon(const QString& path) const {
        const auto it = m_icons.constFind(path);
        // No value means the path has not been read yet; a null QIcon means it was read and has no
        // icon.
        if (it == m_icons.constEnd()) return std::nullopt;
        return *it;
    }
    // Reads the paths not known nor on their way on a worker; the cards it follows show them once they land.
    void want(const QStringList& paths) {
        QStringList missing;
        for (const QString& path : paths)
            if (!m_icons.contains(path) && !m_pending.contains(path)) missing << path;
        if (missing.isEmpty()) return;
        // Marked before the worker starts, so another card asking for the same path in the
        // meantime does not read it again.
        for (const QString& path : missing) m_pending.insert(path);
        auto* watcher = new QFutureWatcher<QList<std::pair<QString, QString>>>(this);
        // The worker hands back only strings; the QIcon objects are made here, on the cache's
        // thread.
        connect(watcher, &QFutureWatcher<QList<std::pair<QString, QString>>>::finished, this, [this, watcher] {
            watcher->deleteLater();
            for (const auto& [path, name] : watcher->result()) {
                m_pending.remove(path);
                // A path without an icon name is stored too, as a null icon, which keeps it from
                // being asked for again.
                m_icons.insert(path, name.isEmpty()               ? QIcon()
                                     : QDir::isAbsolutePath(name) ? QIcon(name)
                                                                  : QIcon::fromTheme(name));
            }
            for (AppsCard* card : std::as_const(m_cards)) card->showIcons();
        });
        watcher->setFuture(QtConcurrent::run([missing] {
            QList<std::pair<QString, QString>> out;
            for (const QString& path : missing) out.append({path, iconName(path)});
            return out;
        }));
    }

    void follow(AppsCard* card) { m_cards.insert(card); }
    void forget(AppsCard* card) { m_cards.remove(card); }

private:
    QSet<AppsCard*> m_cards;
    QHash<QString, QIcon> m_icons;
    QSet<QString> m_pending;
};

} // namespace

AppCell::AppCell(const QString& path, QWidget* parent) : StyledButton(parent), m_path(path) {
    setCursor(Qt::PointingHandCursor);
    // Drops only the last suffix: "org.example.Editor.desktop" gives "org.example.Editor".
    setToolTip(QFileInfo(path).completeBaseName());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fallbackSymbol =
        QFileInfo(path).suffix() == QLatin1String("desktop") ? QStringLiteral("app") : QStringLiteral("folder.fill");
}

void AppCell::setAppIcon(const QIcon& icon) {
    m_icon = icon;
    update();
}

void AppCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.6 : 1);
    const QRectF square((width() - kIcon) / 2.0, (height() - kIcon) / 2.0, kIcon, kIcon);
    // A non-null icon can still yield no pixmap, for instance when its file cannot be loaded, so
    // the fallback depends on the pixmap. The device pixel ratio keeps it sharp on scaled screens.
    const QPixmap pixmap = m_icon.isNull() ? QPixmap() : m_icon.pixmap(QSize(kIcon, kIcon), devicePixelRatioF());
    if (!pixmap.isNull()) {
        p.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
        return;
    }
    QPainterPath back;
    back.addRoundedRect(square, 7, 7);
    p.fillPath(back, Look::white(0.1));
    Symbols::draw(p, m_fallbackSymbol, square, 16, Look::white(0.8));
}

AppsCard::AppsCard(Launcher& launcher, std::function<void()> open, Opener opener, QWidget* parent)
    : Card(QStringLiteral("Apps"), QStringLiteral("square.grid.3x3.fill"), std::move(open), Content::Top, parent),
      m_launcher(launcher), m_opener(opener ? std::move(opener) : Opener(&AppsCard::openApp)),
      m_body(new QWidget(this)), m_grid(new QGridLayout(m_body)) {
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setVerticalSpacing(6);
    m_grid->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    content()->addWidget(m_body);
    connect(&m_launcher, &Launcher::appsChanged, this, &AppsCard::rebuild);
    // From here on, icons that land later reach this card, including those another card asked for.
    IconCache::shared().follow(this);
    rebuild();
}

void AppsCard::openApp(const QString& path) {
    if (!path.endsWith(QLatin1String(".desktop"))) {
        Launcher::open(path);
        return;
    }
    // Reading the entry and listing the windows wait on files and the X server: off the main thread.
    (void)QtConcurrent::run([path] {
        // The first window whose application id matches and that can be activated ends the search.
        // When the entry cannot be read or no window comes forward, control falls through to the
        // launcher.
        if (const std::optional<DesktopEntries::Entry> entry = DesktopEntries::read(path))
            for (const RunningApps::App& app : RunningApps::list())
                if (app.bundleID == entry->id && RunningApps::activate(app)) return;
        // Queued on the application object, so the launcher's opener runs on the main thread, as
        // it does for a folder.
        QMetaObject::invokeMethod(
            qApp, [path] { Launcher::open(path); }, Qt::QueuedConnection);
    });
}

AppsCard::~AppsCard() { IconCache::shared().forget(this); }

std::optional<QIcon> AppsCard::cachedIcon(const QString& path) { return IconCache::shared().icon(path); }

int AppsCard::iconReads() { return g_reads; }

void AppsCard::rebuild() {
    clearLayout(m_grid);
    m_cells.clear();
    const QStringList apps = m_launcher.apps().mid(0, kShown);
    for (int i = 0; i < int(apps.size()); ++i) {
        const QString path = apps[i];
        auto* cell = new AppCell(path, m_body);
        connect(cell, &QAbstractButton::clicked, this, [this, path] { m_opener(path); });
        // Fills row by row: the sixth application, i = 5, goes to row 1, column 1.
        m_grid->addWidget(cell, i / kColumns, i % kColumns, Qt::AlignCenter);
        m_cells << cell;
    }
    // Flexible columns: each takes an equal share of the width.
    for (int c = 0; c < kColumns; ++c) m_grid->setColumnStretch(c, 1);
    // Known icons appear at once, without a flash of the fallback symbol; want then reads only the
    // others and calls back through showIcons.
    showIcons();
    IconCache::shared().want(apps);
}

void AppsCard::showIcons() {
    for (AppCell* cell : m_cells)
        if (const std::optional<QIcon> icon = IconCache::shared().icon(cell->path())) cell->setAppIcon(*icon);
}
