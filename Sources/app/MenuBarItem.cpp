/*
 * Draws the tray icons and turns clicks on them into actions. MenuBarItem serves the feature
 * switches: the keep-awake item opens a menu, the others go through click. TrayMenuItem leaves its
 * menu to be filled from outside, and TrayLabelItem shows an image with a label through a bus item
 * or, without a host for one, a plain tray icon. Icons without a picture at construction are shown
 * once setImage has given them one.
 */
#include "app/MenuBarItem.h"

#include "clipboard/ClipboardPopup.h"
#include "core/NotchModel.h"
#include "monitors/Caffeine.h"
#include "platform/base/Clock.h"
#include "platform/session/StatusNotifier.h"
#include "settings/SettingsWindow.h"
#include "ui/Symbols.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {
// The feature's symbol in the light ink trays expect; without the icon font, the title's initial in
// a rounded square.
QIcon statusIcon(const QString& symbol, const QString& title) {
    // 44 pixels at ratio 2 make 22 logical units, so all coordinates below lie in a 22 by 22
    // square.
    QPixmap pixmap(44, 44);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (Symbols::fontAvailable() && Symbols::contains(symbol)) {
        Symbols::draw(p, symbol, QRectF(0, 0, 22, 22), 18, Qt::white);
        return QIcon(pixmap);
    }
    p.setPen(QPen(Qt::white, 1.5));
    // The box runs from 2 to 20, and the 1.5 wide pen reaches 0.75 beyond it, to 1.25 and 20.75,
    // so the outline is not cut off.
    p.drawRoundedRect(QRectF(2, 2, 18, 18), 5, 5);
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(2, 2, 18, 18), Qt::AlignCenter, title.left(1));
    return QIcon(pixmap);
}
} // namespace

MenuBarItem::MenuBarItem(const QString& id, const QString& icon, const QString& title, QObject* parent)
    : QObject(parent), m_id(id) {
    m_status = new QSystemTrayIcon(statusIcon(icon, title), this);
    m_status->setToolTip(title);
    if (id == "caffeine") {
        // A menu can only have a widget as its parent and this item is none, so the destructor
        // deletes it.
        m_menu = new QMenu;
        // The entries are made just before the menu opens, so the status text and the first action
        // match the model at that moment.
        connect(m_menu, &QMenu::aboutToShow, this, &MenuBarItem::rebuildMenu);
        m_status->setContextMenu(m_menu);
        // Trays show the context menu on a right click; a left click opens it too, as the item's
        // only action.
        connect(m_status, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::Trigger) return;
            const QRect at = m_status->geometry();
            // Some trays report no position for the icon; the menu then opens at the mouse
            // pointer.
            m_menu->popup(at.isEmpty() ? QCursor::pos() : at.bottomLeft());
        });
    } else {
        connect(m_status, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) click();
        });
    }
    m_status->show();
}

// The icon goes first, so it cannot be clicked while its menu is being deleted. The icon object
// itself is a child and is freed after this body.
MenuBarItem::~MenuBarItem() {
    m_status->hide();
    delete m_menu;
}

void MenuBarItem::click() {
    // Tested before the tab lookup, so this id opens the popup whatever the lookup would say.
    if (m_id == "clipboard") {
        ClipboardPopup::shared().toggle(m_status->geometry());
        return;
    }
    const std::optional<Tab> tab = Tabs::fromRaw(m_id);
    if (!tab) {
        // "askAI" names no tab: it lives in the all-tools overview.
        SettingsWindow::show(QStringLiteral("allTools"));
        return;
    }
    NotchModel& m = NotchModel::shared();
    // A click on the tab already showing closes the island. When it is closed or on another tab,
    // the click opens the item's tab.
    if (m.isOpen() && m.tab() == *tab)
        m.close();
    else
        m.open(*tab, false);
}

const QList<std::pair<int, QString>>& MenuBarItem::caffeineDurations() {
    static const QList<std::pair<int, QString>> table{{15, "15 Minutes"}, {60, "1 Hour"}, {240, "4 Hours"}};
    return table;
}

void MenuBarItem::rebuildMenu() {
    if (!m_menu) return;
    // Clearing also deletes the actions of the last opening, since the menu owns them; otherwise
    // the entries would pile up.
    m_menu->clear();
    const Caffeine& caffeine = Caffeine::shared();
    const QString first =
        caffeine.active() ? "Stop Keeping Awake (" + caffeine.statusText() + ")" : QStringLiteral("Keep Awake");
    m_menu->addAction(first, this, &MenuBarItem::toggleCaffeine);
    // The number is copied into the action, which runs long after the loop has ended.
    for (const auto& [minutes, label] : caffeineDurations())
        m_menu->addAction("Keep Awake for " + label, this, [this, minutes = minutes] { caffeineFor(minutes); });
}

void MenuBarItem::toggleCaffeine() { Caffeine::shared().toggle(); }

// The model takes an end time, not a length: 240 minutes become 14400 seconds from now. Widening
// before the multiplication keeps large values from overflowing an int.
void MenuBarItem::caffeineFor(int minutes) { Caffeine::shared().start(now().addSecs(qint64(minutes) * 60)); }

TrayMenuItem::TrayMenuItem(QObject* parent) : QObject(parent) {
    m_status = new QSystemTrayIcon(this);
    m_menu = new QMenu;
    m_status->setContextMenu(m_menu);
    // Only a plain click is handled here; the tray opens the context menu by itself for the other
    // button.
    connect(m_status, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger) return;
        const QRect at = m_status->geometry();
        m_menu->popup(at.isEmpty() ? QCursor::pos() : at.bottomLeft());
    });
}

TrayMenuItem::~TrayMenuItem() {
    m_status->hide();
    delete m_menu;
}

void TrayMenuItem::setImage(const QImage& image) {
    QPixmap pixmap = QPixmap::fromImage(image);
    // Images have to come at twice their shown size: 44 pixels across appear as 22.
    pixmap.setDevicePixelRatio(2);
    m_status->setIcon(QIcon(pixmap));
    m_status->show();
}

void TrayMenuItem::setToolTip(const QString& text) { m_status->setToolTip(text); }

// Opens a session bus connection under its own name, apart from the one Qt shares across the
// program.
TrayLabelItem::TrayLabelItem(QObject* parent)
    : TrayLabelItem(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("lumbra-calendar-item")),
                    parent) {}

TrayLabelItem::TrayLabelItem(const QDBusConnection& bus, QObject* parent) : QObject(parent) {
    // The choice is made once, here: either m_notifier or m_status is created, and the other
    // methods test which one. A host that appears later does not switch an existing item over.
    if (StatusNotifier::hostPresent(bus)) {
        m_notifier = new StatusNotifier(QStringLiteral("calendar"), QStringLiteral("Calendar"), bus, this);
        connect(m_notifier, &StatusNotifier::activated, this, [this] {
            // The handler is looked up at the click, so it can be set or replaced after
            // construction, and a click without one does nothing.
            if (m_click) m_click();
        });
        return;
    }
    m_status = new QSystemTrayIcon(this);
    connect(m_status, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && m_click) m_click();
    });
}

TrayLabelItem::~TrayLabelItem() {
    if (m_status) m_status->hide();
}

void TrayLabelItem::setImage(const QImage& image) {
    if (m_notifier) {
        // The bus item gets the raw image; the pixel ratio below matters only to the tray icon.
        m_notifier->setIcon(image);
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(2);
    m_status->setIcon(QIcon(pixmap));
    m_status->show();
}

void TrayLabelItem::setTitle(const QString& text) {
    // The label's leading space only parts it from an icon.
    const QString shown = text.trimmed();
    // " 14:30" gives "14:30" as label and tooltip. Blank text leaves the label empty, but the
    // tooltip still says "Calendar".
    const QString tip = shown.isEmpty() ? QStringLiteral("Calendar") : shown;
    if (m_notifier) {
        m_notifier->setLabel(shown, shown);
        m_notifier->setToolTip(tip);
        return;
    }
    // A plain tray icon has no room for text, so the title appears only in its tooltip.
    m_status->setToolTip(tip);
}

// A bus item is told only where a click happened, not where the icon lies.
QRect TrayLabelItem::geometry() const { return m_status ? m_status->geometry() : QRect(); }
