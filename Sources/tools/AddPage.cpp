/*
 * Shows four sections of clickable tiles and keeps them in step with the stored settings. The page
 * builds each tile from two closures, one giving its title, state and tint and one painting its
 * icon, so a tile holds no copy of the setting it shows. A click writes through Defaults, Tabs or
 * PinnedApps and leaves the tile alone; the change signals then refresh the tiles and, for some
 * keys, queue a rebuild of one section for a later turn of the event loop. Pinned applications
 * appear at once, while running ones join when a background listing returns to the page's thread.
 */
#include "tools/AddPage.h"

#include "core/Haptic.h"
#include "platform/apps/AppIdentity.h"
#include "platform/apps/AppIndex.h"
#include "platform/files/Defaults.h"
#include "tools/PinnedApps.h"
#include "ui/IslandButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kColumns = 6;
constexpr double kDimmed = 0.45;

Defaults& defaults() { return Defaults::shared(); }

// A key that was never written takes the row's own default; boolValue alone knows nothing of
// row.on.
bool switchOn(const AddPage::Switch& row) {
    return defaults().contains(row.key) ? defaults().boolValue(row.key) : row.on;
}

// Every tab counts as pinned while favourites are off.
bool tabPinned(Tab tab) {
    return !defaults().boolValue("favorites.enabled") || defaults().boolValue("fav." + Tabs::rawName(tab));
}

bool storedPin(const QString& id) { return PinnedApps::stored().contains(id); }

} // namespace

// Six equal columns whatever the number of tiles, rows 8 apart; as tall as its rows.
class AddPage::Grid : public QWidget {
public:
    using QWidget::QWidget;
    // The row count rounds up: 7 tiles give (7 + 5) / 6 = 2 rows, so 2 * 76 + 8 = 160 pixels. No
    // tiles give 0, where the formula alone would give -8.
    void setTiles(const QList<AddTile*>& tiles) {
        m_tiles = tiles;
        const int rows = int((tiles.size() + kColumns - 1) / kColumns);
        setFixedHeight(rows ? rows * AddTile::kHeight + (rows - 1) * kGap : 0);
        arrange();
    }

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }

private:
    static constexpr int kGap = 8;
    void arrange() {
        // The column width stays fractional and the floor of 10 keeps it positive while the grid
        // is still very narrow. At width 405 it is 365 / 6 = 60.83.
        const double column = std::max(10.0, (width() - (kColumns - 1) * kGap) / double(kColumns));
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            const int row = int(i / kColumns), col = int(i % kColumns);
            // Both edges are rounded from the exact position instead of adding up rounded widths,
            // so errors do not build up across the row. At width 405 the second tile spans 69 to
            // 130 and the sixth ends exactly at 405.
            const int left = int(std::lround(col * (column + kGap)));
            const int right = int(std::lround(col * (column + kGap) + column));
            m_tiles.at(i)->setGeometry(left, row * (AddTile::kHeight + kGap), right - left, AddTile::kHeight);
        }
    }
    QList<AddTile*> m_tiles;
};

// --- the tile ---

AddTile::AddTile(QString kind, FaceFn face, IconFn icon, QWidget* parent)
    : StyledButton(parent), m_kind(std::move(kind)), m_face(std::move(face)), m_icon(std::move(icon)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(10);
    // Calls the face closure during construction, so whatever it captures must already be usable
    // when the tile is created.
    sync();
}

void AddTile::setDimmed(bool dimmed) {
    if (m_dimmed == dimmed) return;
    m_dimmed = dimmed;
    update();
}

// The tooltip and accessible name are copies held by the widget, so they go stale unless pushed
// again here; the painted parts are read afresh in paintEvent.
void AddTile::sync() {
    const Face f = face();
    setToolTip(f.help);
    setAccessibleName(f.title);
    update();
}

void AddTile::paintEvent(QPaintEvent*) {
    const Face f = face();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it fades the background, border, icon, title and check mark
    // alike.
    if (m_dimmed) p.setOpacity(kDimmed);
    const QRectF box = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    p.fillPath(shape, Look::white(f.on ? 0.12 : 0.05));
    if (f.on) {
        // Stroked inside the edge.
        QPainterPath inner;
        // A 1.5 wide pen reaches 0.75 to each side of its path. Insetting by 0.75 and reducing the
        // radius from 12 to 11.25 makes the stroke's outer edge follow the filled shape without
        // being clipped.
        inner.addRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 11.25, 11.25);
        p.setPen(QPen(Look::withOpacity(f.tint, 0.6), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(inner);
    }
    // The heights add up to kHeight: in a tile 76 high the icon takes 10 to 46 and the title 52 to
    // 66. Changing one of these numbers means changing that constant too.
    const QRectF content = box.adjusted(4, 10, -4, -10);
    const QRectF frame(content.center().x() - 18, content.top(), 36, 36);
    // The icon closure may change the pen, brush or other painter state; restoring keeps that out
    // of the title and check mark, and keeps the dimming in force.
    p.save();
    m_icon(p, frame, f.on);
    p.restore();
    QFont font = p.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    p.setFont(font);
    p.setPen(Look::primaryText());
    const QRectF line(content.left(), frame.bottom() + 6, content.width(), content.bottom() - frame.bottom() - 6);
    p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(font).elidedText(f.title, Qt::ElideRight, int(line.width())));
    if (f.on)
        Symbols::draw(p, "checkmark.circle.fill", QRectF(box.right() - 5 - 14, box.top() + 5, 14, 14), 13, f.tint);
}

// --- the page ---

QList<AddPage::Switch> AddPage::toggles(const QList<Switch>& table, const QString& prefix) {
    QList<Switch> out;
    // A row without a key is left out even for an empty prefix, since there would be no setting to
    // write.
    for (const Switch& row : table)
        if (!row.key.isEmpty() && row.key.startsWith(prefix)) out << row;
    return out;
}

// Works on a copy because remove edits in place. It takes out each occurrence, not just a trailing
// one: "Music Card" becomes "Music".
QString AddPage::tileTitle(const Switch& row) { return QString(row.title).remove(QStringLiteral(" Card")); }

// Pinned ids go in first, so the limit cuts running applications before pinned ones: with 15
// distinct pins, two places are left. The list is taken by value because it is filtered and sorted
// here.
QStringList AddPage::apps(const QStringList& pinned, QList<Running> running, qint64 ownPid) {
    running.removeIf([ownPid](const Running& r) { return !r.regular || r.pid == ownPid; });
    // QString's < compares character codes, so capitals sort before small letters: "Zed" comes
    // before "atom".
    std::stable_sort(running.begin(), running.end(),
                     [](const Running& a, const Running& b) { return a.name < b.name; });
    QStringList out;
    QSet<QString> seen;
    const auto add = [&](const QString& id) {
        // A pinned application that is also running keeps its pinned place, as its second
        // appearance is skipped. Ids past the limit are dropped silently.
        if (out.size() < kMostApps && !seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    };
    for (const QString& id : pinned) add(id);
    for (const Running& r : running)
        if (r.id) add(*r.id);
    return out;
}

// Looks up the bundle id itself first, then its Linux names in order, and stops at the first entry
// found. An application without a bundle id gets no entry, so it ends up not regular and apps()
// drops it. The name kept here serves for sorting; the tile asks PinnedApps for its title.
AddPage::Running AddPage::describe(const RunningApps::App& app) {
    Running r;
    r.pid = app.pid;
    r.name = app.name;
    const AppIndex& index = AppIndex::shared();
    std::optional<DesktopEntries::Entry> entry;
    if (app.bundleID) {
        entry = index.find(*app.bundleID);
        for (const QString& name : AppIdentity::linuxNames(*app.bundleID)) {
            if (entry) break;
            entry = index.find(name);
        }
    }
    // Without an entry it cannot be pinned (nothing could start it); a NoDisplay one is a helper.
    r.regular = entry && !entry->noDisplay;
    if (entry) r.id = entry->id;
    return r;
}

AddPage::AddPage(Feeds feeds, QWidget* parent) : QWidget(parent), m_feeds(std::move(feeds)) {
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 8);
    stack->setSpacing(18);

    m_sections[0] = makeSection(stack, "Tabs", "Pinned tools sit in the tab bar; the rest stay in All Tools.");
    m_sections[1] =
        makeSection(stack, "Pin Apps", "Beside your tabs. Click one to open it; right-click it there to unpin.");
    m_sections[2] = makeSection(stack, "Lock Screen", {});
    m_sections[3] = makeSection(stack, "Desktop", "Widgets on your desktop, under your windows.");
    stack->addStretch(1);

    // The lock-screen button sits between the section's header line and its grid.
    m_turnOn = new IslandButton("Turn On Lock Screen Widgets", Look::named(NamedColor::Blue), content);
    // Relies on makeSection's structure: the grid's parent is the section box, whose column holds
    // the header line at index 0. Inserting at 1 moves the grid down to 2.
    auto* lockLayout = qobject_cast<QVBoxLayout*>(m_sections[2].grid->parentWidget()->layout());
    lockLayout->insertWidget(1, m_turnOn, 0, Qt::AlignLeft);
    // The button does not hide itself; the change signal for this key queues rebuildLock, which
    // does.
    connect(m_turnOn, &QAbstractButton::clicked, this, [] { defaults().set("lockScreen.widgets", true); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = islandScrollArea(content, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    rebuildTabs();
    rebuildApps();
    QList<AddTile*> desk;
    for (const Switch& row : toggles(m_feeds.table, "widget.")) desk << switchTile(row);
    place(m_sections[3], desk);
    QList<AddTile*> cards;
    for (const Switch& row : toggles(m_feeds.table, "lockScreen.card.")) cards << switchTile(row);
    place(m_sections[2], cards);
    // Must follow the placing of the cards, because it dims the tiles the section holds at that
    // moment.
    rebuildLock();

    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String("header.pinnedApps"))
            schedule(&m_appsPending);
        else if (key == QLatin1String("lockScreen.widgets"))
            schedule(&m_lockPending);
        else if (key == QLatin1String("tabs.order") || key.startsWith(QLatin1String("tab.")))
            schedule(&m_tabsPending);
        // Runs for any key, since pin states and switch values alter just the look of existing
        // tiles and need no rebuild.
        syncTiles();
    });
    connect(&PinnedApps::shared(), &PinnedApps::changed, this, [this] { schedule(&m_appsPending); });

    // The running applications are asked for once per showing, off the main thread.
    if (m_feeds.running) {
        // Passing the page as context brings the continuation back to its thread, where widgets
        // may be touched, and drops it if the page is destroyed first. Until then m_running is
        // empty and the section shows the pinned applications and "Other…".
        QtConcurrent::run(m_feeds.running).then(this, [this](const QList<RunningApps::App>& apps) {
            m_running = apps;
            m_runningLoaded = true;
            rebuildApps();
        });
    }
}

AddPage::Section AddPage::makeSection(QVBoxLayout* into, const QString& title, const QString& subtitle) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* heading = new TextLine(title, 14, QFont::Bold, Look::primaryText(), box);
    Section s;
    s.subtitle = new TextLine(subtitle, 11, QFont::Normal, Look::secondaryText(), box);
    line->addWidget(heading, 0, Qt::AlignBaseline);
    line->addWidget(s.subtitle, 1, Qt::AlignBaseline);
    column->addLayout(line);
    s.grid = new Grid(box);
    column->addWidget(s.grid);
    into->addWidget(box);
    return s;
}

// Replaces a section's tiles; the grid becomes the parent and so the owner of the new ones.
void AddPage::place(Section& s, QList<AddTile*> tiles) {
    // The old tiles may be the one whose click led here: they go at the end of the turn.
    for (AddTile* t : s.tiles) {
        // Deletion comes later, so the old tile is hidden now to keep it from showing among the
        // new ones.
        t->hide();
        t->deleteLater();
    }
    s.tiles = std::move(tiles);
    for (AddTile* t : s.tiles) {
        t->setParent(s.grid);
        // setParent hides a widget, so each tile has to be shown again explicitly.
        t->show();
    }
    // Also replaces the grid's own list of pointers before the old tiles are deleted; a later
    // resize would otherwise reach freed widgets.
    s.grid->setTiles(s.tiles);
}

// Merges several changes into one rebuild: while the flag is set, further requests do nothing. The
// flag must be one of the page's three pending members, as its address selects the rebuild.
void AddPage::schedule(bool* flag) {
    if (*flag) return;
    *flag = true;
    QTimer::singleShot(0, this, [this, flag] {
        // A direct rebuild may have run in between, as when the running list arrives; it cleared
        // the flag, so this queued one has nothing left to do.
        if (!*flag) return;
        if (flag == &m_tabsPending) rebuildTabs();
        if (flag == &m_appsPending) rebuildApps();
        if (flag == &m_lockPending) rebuildLock();
    });
}

void AddPage::rebuildTabs() {
    // Cleared before the work starts, so a change arriving during the rebuild queues another one.
    m_tabsPending = false;
    QList<AddTile*> tiles;
    for (Tab tab : Tabs::ordered()) {
        if (tab == Tab::AllTools) continue;
        auto face = [tab] {
            const bool on = tabPinned(tab);
            const QString title = Tabs::title(tab);
            return AddTile::Face{title, on, Look::named(Tabs::color(tab)),
                                 on ? "Take " + title + " off the tab bar" : "Pin " + title + " to the tab bar"};
        };
        auto icon = [this, tab](QPainter& p, const QRectF& frame, bool) {
            // A 34 pixel square centred in the 36 pixel frame, leaving 1 pixel on each side.
            const QRectF square(frame.center() - QPointF(17, 17), QSizeF(34, 34));
            if (m_feeds.tabIcon) m_feeds.tabIcon(p, square, Tabs::icon(tab), Look::named(Tabs::color(tab)), true);
        };
        auto* tile = new AddTile("tab", face, icon);
        connect(tile, &QAbstractButton::clicked, this, [tab] {
            Haptic::tap();
            // The state is read at the click, not when the tile was built. While favourites are
            // off every tab reads as pinned, so the click asks for unpinning.
            Tabs::setPinned(tab, !tabPinned(tab));
        });
        tiles << tile;
    }
    place(m_sections[0], tiles);
}

void AddPage::rebuildApps() {
    m_appsPending = false;
    // Named again each time: the index may have been read since the list came.
    QList<Running> running;
    for (const RunningApps::App& app : m_running) running << describe(app);
    QList<AddTile*> tiles;
    for (const QString& id : apps(PinnedApps::ids(), running, QCoreApplication::applicationPid())) {
        auto face = [id] {
            const bool on = storedPin(id);
            const QString name = PinnedApps::name(id);
            return AddTile::Face{name, on, Look::named(NamedColor::Blue), (on ? "Unpin " : "Pin ") + name};
        };
        auto icon = [id](QPainter& p, const QRectF& frame, bool) {
            PinnedApps::shared().icon(id).paint(&p, frame.toRect());
        };
        auto* tile = new AddTile("app", face, icon);
        connect(tile, &QAbstractButton::clicked, this, [id] {
            Haptic::tap();
            PinnedApps::toggle(id);
        });
        tiles << tile;
    }
    auto* other = new AddTile(
        "other",
        [] {
            return AddTile::Face{QStringLiteral("Other…"), false, Qt::white, {}};
        },
        [](QPainter& p, const QRectF& frame, bool) { Symbols::draw(p, "plus", frame, 16, Qt::white); });
    // Nothing is added here; a new pin comes back through the change signals, which queue
    // rebuildApps.
    connect(other, &QAbstractButton::clicked, this, [this] { PinnedApps::shared().choose(this); });
    // Goes last and outside the limit of apps(): 17 applications and this tile make 18, exactly
    // three full rows.
    tiles << other;
    place(m_sections[1], tiles);
}

// The closures hold their own copy of the row, so they do not depend on the table it came from.
// The tooltip falls back to the full title, with " Card" kept.
AddTile* AddPage::switchTile(const Switch& row) {
    auto face = [row] {
        return AddTile::Face{tileTitle(row), switchOn(row), Look::named(row.color), row.subtitle.value_or(row.title)};
    };
    auto icon = [row](QPainter& p, const QRectF& frame, bool on) {
        const QColor color = Look::named(row.color);
        p.setPen(Qt::NoPen);
        p.setBrush(on ? color : Look::withOpacity(color, 0.18));
        p.drawEllipse(frame);
        Symbols::draw(p, row.icon, frame, 15, on ? QColor(Qt::white) : color);
    };
    auto* tile = new AddTile("switch", face, icon);
    connect(tile, &QAbstractButton::clicked, this, [row] {
        Haptic::tap();
        // Flips the effective value: a row that defaults to on and has no stored key writes false
        // at the first click.
        defaults().set(row.key, !switchOn(row));
    });
    return tile;
}

void AddPage::rebuildLock() {
    m_lockPending = false;
    // An unset key counts as on, so the button appears only after the setting was stored as off.
    const bool on = !defaults().contains("lockScreen.widgets") || defaults().boolValue("lockScreen.widgets");
    m_sections[2].subtitle->setText(on ? "Cards shown while your computer is locked." : "Lock screen widgets are off.");
    m_turnOn->setVisible(!on);
    for (AddTile* t : m_sections[2].tiles) t->setDimmed(!on);
}

void AddPage::syncTiles() {
    for (const Section& s : m_sections)
        for (AddTile* t : s.tiles) t->sync();
}

// Gives a copy of the list, but the tiles still belong to the page: pointers from the tab and
// application sections die after the next rebuild. An index outside 0 to 3 gives an empty list.
QList<AddTile*> AddPage::tiles(int section) const {
    if (section < 0 || section >= 4) return {};
    return m_sections[section].tiles;
}

QString AddPage::subtitle(int section) const {
    if (section < 0 || section >= 4) return {};
    return m_sections[section].subtitle->text();
}
