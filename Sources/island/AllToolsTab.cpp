/*
 * Shows a grid with one tile for each tab that Tabs::ordered() gives, followed by a tile that
 * opens the settings window. A click on a tab's tile selects that tab in the model, while its
 * badge and its context menu flip the pin. A flip only writes the setting; the tile learns of it
 * through its settings watch, which calls sync(). Changes to the tab switches or their order
 * rebuild the grid.
 */
#include "island/AllToolsTab.h"

#include "ui/IslandScroll.h"

#include <QScrollArea>

#include "core/Haptic.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "settings/IconTile.h"
#include "settings/SettingsWindow.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kIcon = 34;
constexpr int kVerticalPadding = 10;
constexpr int kSpacing = 6;
constexpr double kRadius = 12;

QFont titleFont(const QWidget* w) { return Look::sized(w->font(), 11, QFont::Medium); }

// 10 * 2 + 34 + 6 = 60 plus the title's line height, rounded up so the text isn't cut: a 13.2 px
// line gives 74.
int tileHeight(const QWidget* w) {
    return int(std::ceil(kVerticalPadding * 2 + kIcon + kSpacing + QFontMetricsF(titleFont(w)).height()));
}

// The face both tiles share: the plate, the icon tile and the title centred under it.
void paintTile(QPainter& p, const QWidget* w, const QString& icon, const QColor& color, const QString& title,
               double plate) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(w->rect());
    p.setPen(Qt::NoPen);
    p.setBrush(Look::white(plate));
    p.drawRoundedRect(r, kRadius, kRadius);
    // Centred across the tile: at a width of 100 the icon starts at (100 - 34) / 2 = 33.
    IconTile::paint(p, QRectF((r.width() - kIcon) / 2, kVerticalPadding, kIcon, kIcon), icon, color, true);
    const QFontMetricsF fm(titleFont(w));
    // Keeps 4 px clear on either side; a title wider than the rest is shortened with an ellipsis.
    const QRectF text(4, kVerticalPadding + kIcon + kSpacing, r.width() - 8, fm.height());
    p.setFont(titleFont(w));
    p.setPen(Qt::white);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(title, Qt::ElideRight, text.width()));
}

// The pin badge: a 22 px circle (faint while the tile is under the pointer) inside 5 px of clear
// space; only the circle takes the click.
class PinBadge : public StyledButton {
public:
    explicit PinBadge(ToolTile* tile) : StyledButton(tile), m_tile(tile) { setFixedSize(32, 32); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(5, 5, 22, 22);
        // Either hover lights the circle, the tile's or the badge's own.
        if (m_tile->hovering() || hovering()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Look::white(0.12));
            p.drawEllipse(circle);
        }
        const bool pinned = m_tile->pinned();
        Symbols::draw(p, m_tile->badgeSymbol(), circle, 11,
                      pinned ? Look::named(NamedColor::Orange) : Look::secondaryText());
    }
    bool hitButton(const QPoint& pos) const override {
        // (16, 16) is the middle of the 32 px badge and 11 is the radius of the painted circle. A
        // click at (5, 16) is 11 px away and counts; one at (4, 4) gives 144 + 144 = 288, more
        // than 121, and doesn't.
        const QPointF d = QPointF(pos) - QPointF(16, 16);
        return d.x() * d.x() + d.y() * d.y() <= 11.0 * 11.0;
    }

private:
    ToolTile* m_tile;
};

// The last cell: opens the settings window on its all-tools pane.
class MoreToolsTile : public StyledButton {
public:
    explicit MoreToolsTile(QWidget* parent) : StyledButton(parent) {
        setText(QStringLiteral("More Tools"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(tileHeight(this));
    }
    QSize sizeHint() const override { return {80, tileHeight(this)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Set before anything is painted, so plate, icon and title fade together while the tile is
        // pressed.
        if (isDown()) p.setOpacity(0.7);
        paintTile(p, this, QStringLiteral("plus"), Look::named(NamedColor::Gray), text(), 0.06);
    }
};

} // namespace

ToolTile::ToolTile(Tab tab, NotchModel& model, QWidget* parent)
    : StyledButton(parent), m_tab(tab), m_model(model), m_badge(new PinBadge(this)) {
    setText(Tabs::title(tab));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(tileHeight(this));
    connect(this, &QAbstractButton::clicked, this, [this] { m_model.select(m_tab); });
    connect(m_badge, &QAbstractButton::clicked, this, [this] {
        Haptic::tap();
        // sync() isn't called here, because the write brings it about through the watch below.
        Tabs::setPinned(m_tab, !pinned());
    });
    // Every pin or unpin writes a new revision; favourites and this tab's switch change the state too.
    watchSettings(this,
                  {QStringLiteral("tabs.pinRevision"), QStringLiteral("favorites.enabled"),
                   QStringLiteral("fav.") + Tabs::rawName(tab)},
                  [this] { sync(); });
    // The badge needs its visibility and tooltip before the first change is reported.
    sync();
}

// While favourites are off, every tab counts as pinned, even one whose own key is false. The tab's
// key decides only while they are on.
bool ToolTile::pinned(Tab tab) {
    const Defaults& d = Defaults::shared();
    if (!d.boolValue(QStringLiteral("favorites.enabled"))) return true;
    return d.boolValue(QStringLiteral("fav.") + Tabs::rawName(tab));
}

bool ToolTile::pinned() const { return pinned(m_tab); }

// A pinned tile keeps its badge in view; an unpinned one shows it only under the pointer.
bool ToolTile::badgeShown() const { return pinned() || hovering(); }

QString ToolTile::badgeHelp() const {
    const QString title = Tabs::title(m_tab);
    return pinned() ? QStringLiteral("Take ") + title + QStringLiteral(" off the tab bar")
                    : QStringLiteral("Pin ") + title + QStringLiteral(" to the tab bar");
}

QString ToolTile::menuText() const {
    return pinned() ? QStringLiteral("Unpin from Tab Bar") : QStringLiteral("Pin to Tab Bar");
}

// The pin is read again when the item is chosen, so the flip starts from the state at that moment
// and not from when the menu opened.
void ToolTile::chooseMenuItem() { Tabs::setPinned(m_tab, !pinned()); }

// Brings the tile in line with the stored pin and the pointer. Both widgets are repainted, since
// the plate depends on hovering and the badge's colour on the pin.
void ToolTile::sync() {
    m_badge->setVisible(badgeShown());
    m_badge->setToolTip(badgeHelp());
    update();
    m_badge->update();
}

QSize ToolTile::sizeHint() const { return {80, tileHeight(this)}; }

QSize ToolTile::minimumSizeHint() const { return {kIcon + 8, tileHeight(this)}; }

void ToolTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (isDown()) p.setOpacity(0.7);
    paintTile(p, this, Tabs::icon(m_tab), Look::named(Tabs::color(m_tab)), text(), hovering() ? 0.1 : 0.06);
}

void ToolTile::resizeEvent(QResizeEvent* event) {
    StyledButton::resizeEvent(event);
    // Holds the badge in the top right corner: at a width of 120 it sits at x = 120 - 32 = 88.
    m_badge->move(width() - m_badge->width(), 0);
}

bool ToolTile::event(QEvent* event) {
    // The base class goes first, so that a hover state it keeps is current when sync() reads it.
    const bool handled = StyledButton::event(event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::Leave:
    case QEvent::HoverLeave: sync(); break;
    default: break;
    }
    return handled;
}

void ToolTile::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(menuText(), this, [this] { chooseMenuItem(); });
    menu.exec(event->globalPos());
}

AllToolsTab::AllToolsTab(QWidget* parent) : AllToolsTab(NotchModel::shared(), parent) {}

AllToolsTab::AllToolsTab(NotchModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    for (int c = 0; c < kColumns; ++c) m_grid->setColumnStretch(c, 1);
    column->addLayout(m_grid);
    column->addStretch(1);
    layout->addWidget(islandScrollArea(content, this));

    rebuild();
    // Tabs turned on or off, or reordered: the grid follows once the current event is done.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        // The dot matters: "tabs.pinRevision" doesn't start with "tab.", so pinning leaves the
        // grid alone. Several changes within one event queue several rebuilds, of which the later
        // ones find the same tabs and return early.
        if (key.startsWith(QLatin1String("tab.")) || key == QLatin1String("tabs.order"))
            QTimer::singleShot(0, this, &AllToolsTab::rebuild);
    });
}

// Replaces all the tiles when the list of tabs differs from the one shown, and does nothing when
// it is the same.
void AllToolsTab::rebuild() {
    const QList<Tab> tabs = Tabs::ordered();
    // m_more is null only on the first call, which must build the grid even when there are no tabs
    // and both lists are empty.
    if (m_more && tabs == m_shown) return;
    m_shown = tabs;
    // A tile may be the sender of what led here: out of the grid now, deleted after the event.
    QList<QWidget*> old(m_tiles.begin(), m_tiles.end());
    if (m_more) old << m_more;
    for (QWidget* w : old) {
        m_grid->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    m_tiles.clear();
    // The grid sits in the scrolled content's layout, so this is the content widget and becomes
    // the parent of the new tiles.
    QWidget* host = m_grid->parentWidget();
    int i = 0;
    for (Tab tab : tabs) {
        auto* tile = new ToolTile(tab, m_model, host);
        m_grid->addWidget(tile, i / kColumns, i % kColumns);
        m_tiles << tile;
        ++i;
    }
    // Takes the place of the old tile, which was hidden above and is still waiting to be deleted.
    m_more = new MoreToolsTile(host);
    connect(m_more, &QAbstractButton::clicked, this, [] { SettingsWindow::show(QStringLiteral("allTools")); });
    // i now equals the number of tabs, so this tile takes the next free cell, or the very first
    // one when there are no tabs.
    m_grid->addWidget(m_more, i / kColumns, i % kColumns);
}
