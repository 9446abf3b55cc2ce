/*
 * Lists the session's status items as a grid of icon buttons and refreshes it while the card is
 * visible. The refresh loop takes the lister, by default `listSession`, and passes its result to
 * `present`, which builds the buttons afresh; a click hands the button's own entry to the presser.
 * `named` joins each item with the application that owns its process, and takes that lookup as a
 * function.
 */
#include "home/MenuBarCard.h"

#include "home/TileGrid.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Tries the icon name first, as a file when it is an absolute path and else from the theme, then
// the item's own pixmap. A name that yields a null icon falls through to the pixmap; with neither,
// the icon is null and `paintEvent` draws just the square.
QIcon iconFor(const MenuExtra& extra) {
    if (!extra.iconName.isEmpty()) {
        const QIcon icon =
            QDir::isAbsolutePath(extra.iconName) ? QIcon(extra.iconName) : QIcon::fromTheme(extra.iconName);
        if (!icon.isNull()) return icon;
    }
    if (!extra.item.iconPixmap.isNull()) return QIcon(QPixmap::fromImage(extra.item.iconPixmap));
    return {};
}

} // namespace

MenuExtraButton::MenuExtraButton(const MenuExtra& extra, QWidget* parent)
    : StyledButton(parent), m_extra(extra), m_icon(iconFor(extra)) {
    setToolTip(extra.title);
}

void MenuExtraButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed square in the middle of whatever cell the grid gives.
    const QRectF square(QPointF((width() - kSize) / 2.0, (height() - kSize) / 2.0), QSizeF(kSize, kSize));
    QPainterPath path;
    path.addRoundedRect(square, 8, 8);
    p.fillPath(path, Look::white(isDown() ? 0.14 : hovering() ? 0.11 : 0.07));
    if (!m_icon.isNull()) m_icon.paint(&p, square.adjusted(4, 4, -4, -4).toRect());
}

MenuBarCard::MenuBarCard(Lister list, Presser press, QWidget* parent)
    : Card(QStringLiteral("Menu Bar"), QStringLiteral("menubar.rectangle"), {}, Content::Top, parent),
      m_press(std::move(press)) {
    m_hint = new TextLine(QString::fromLatin1(kNoHost), 11, QFont::Normal, Look::secondaryText(), this);
    m_hint->hide();
    content()->addWidget(m_hint);
    m_grid = new TileGrid(MenuExtraButton::kSize, 0, 6, this);
    content()->addWidget(m_grid);
    m_loop = new RefreshLoop<MenuExtras>(
        kIntervalMs, std::move(list), [this](const MenuExtras& extras) { present(extras); }, this);
}

MenuBarCard::MenuBarCard(QWidget* parent)
    : MenuBarCard(
          &MenuBarCard::listSession, [](const MenuExtra& e) { StatusItems::activate(e.item); }, parent) {}

MenuExtras MenuBarCard::listSession() {
    return named(StatusItems::list(), [](qint64 pid) { return RunningApps::withPid(pid); });
}

MenuExtras MenuBarCard::named(const StatusItems::Listing& listing,
                              const std::function<std::optional<RunningApps::App>(qint64 pid)>& appOf) {
    MenuExtras out;
    out.host = listing.host;
    for (const StatusItems::Item& item : listing.items) {
        std::optional<RunningApps::App> app;
        // Without a positive process id there is nothing to look up, and title and icon then come
        // from the item alone.
        if (item.pid > 0) app = appOf(item.pid);
        MenuExtra extra;
        extra.item = item;
        extra.title = StatusItems::shownTitle(item, app ? std::optional<QString>(app->name) : std::nullopt);
        // The application's icon name wins over the item's; an application without one leaves the
        // item's in use.
        extra.iconName = app && !app->iconName.isEmpty() ? app->iconName : item.iconName;
        out.extras << extra;
    }
    return out;
}

QList<MenuExtraButton*> MenuBarCard::buttons() const {
    return m_grid->findChildren<MenuExtraButton*>(Qt::FindDirectChildrenOnly);
}

void MenuBarCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    m_loop->start();
}

void MenuBarCard::hideEvent(QHideEvent* event) {
    Card::hideEvent(event);
    m_loop->stop();
}

void MenuBarCard::present(const MenuExtras& extras) {
    // The hint speaks of the missing host and not of an empty list: with a host and no items the
    // card shows neither hint nor buttons.
    m_hint->setVisible(!extras.host);
    m_grid->clear();
    for (const MenuExtra& extra : extras.extras) {
        auto* button = new MenuExtraButton(extra, m_grid);
        connect(button, &QAbstractButton::clicked, this, [this, button] { m_press(button->extra()); });
        m_grid->add(button);
    }
}
