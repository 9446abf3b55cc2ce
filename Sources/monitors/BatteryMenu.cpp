/*
 * Keeps one tray icon in step with a stored switch and paints its picture by hand. sync compares
 * the switch with whether an item exists, then makes the item through the stored factory or drops
 * it, so the factory must be set before sync can show anything. Battery state flows through update
 * into trayImage, which centres the picture icon draws. The menu is built from scratch each time
 * it is about to open, and the text and drawing helpers are static and keep no state.
 */
#include "monitors/BatteryMenu.h"

#include "monitors/Battery.h"
#include "monitors/BatteryDevices.h"
#include "platform/files/Defaults.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {
const QString kKey = QStringLiteral("battery.menuBar");
constexpr double kWidth = 30, kHeight = 14;
// The half coordinates let the 1-wide pen cover whole units: the left edge spans 0 to 1. The
// outline's inner edge is then at 1 and the bar starts at 2, which leaves a gap of one unit on
// each side when the bar is full.
const QRectF kBody(0.5, 1.5, 26, 11);
const QRectF kLevel(2, 3, 23, 8);
const QString kNoBattery = QStringLiteral("No battery found");
} // namespace

BatteryMenu& BatteryMenu::shared() {
    static BatteryMenu* instance = new BatteryMenu;
    return *instance;
}

BatteryMenu::BatteryMenu() : BatteryMenu(Battery::shared(), BatteryDevices::shared(), Defaults::shared()) {}

BatteryMenu::BatteryMenu(Battery& battery, BatteryDevices& devices, Defaults& defaults, QObject* parent)
    : QObject(parent), m_battery(battery), m_devices(devices), m_defaults(defaults) {}

BatteryMenu::~BatteryMenu() = default;

// Storing the factory makes no item; the next sync does.
void BatteryMenu::setMakeItem(MakeItem make) { m_make = std::move(make); }

void BatteryMenu::setOpenSettings(std::function<void()> open) { m_openSettings = std::move(open); }

void BatteryMenu::sync() {
    const bool wanted = m_defaults.boolValue(kKey);
    if (wanted && !m_item) {
        if (!m_make) return; // the tray code is not wired yet
        m_item = m_make();
        if (!m_item) {
            // Each later sync tries the factory again, but the flag lets the message through once.
            if (!std::exchange(m_saidNoTray, true))
                qInfo("No system tray on this desktop: the battery status item is not shown.");
            return;
        }
        // The item owns the menu, so this connection ends with the menu when the item is dropped.
        if (QMenu* menu = m_item->menu()) connect(menu, &QMenu::aboutToShow, this, [this, menu] { rebuild(menu); });
        // A new item has no image or tooltip yet, so it gets both at once.
        update();
    } else if (!wanted && m_item) {
        m_item.reset();
    }
}

void BatteryMenu::update() {
    if (!m_item) return;
    // No battery becomes no level rather than 0, so the icon shows no digits and no bar. The
    // plugged state is masked the same way below.
    const std::optional<int> level = m_battery.available() ? std::optional<int>(m_battery.percent()) : std::nullopt;
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    m_item->setImage(trayImage(level, m_battery.available() && m_battery.plugged(), ink));
    m_item->setToolTip(level ? QString::number(*level) + '%' : kNoBattery);
}

void BatteryMenu::rebuild(QMenu* menu) {
    menu->clear();
    QString mac = kNoBattery;
    if (m_battery.available()) {
        mac = QStringLiteral("This Computer — ") + QString::number(m_battery.percent()) + '%';
        if (m_battery.plugged()) mac += QStringLiteral(" (power adapter)");
    }
    // Level lines are disabled because they are there to be read, not clicked.
    menu->addAction(mac)->setEnabled(false);
    for (const BatteryDevices::Device& d : m_devices.devices())
        menu->addAction(d.name + QStringLiteral(" — ") + QString::number(d.percent) + '%')->setEnabled(false);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Battery Settings…"), this, &BatteryMenu::openSettings);
    // The lines above show the levels already published. The refresh runs on a worker, so its
    // result is for a later opening.
    m_devices.refreshIfStale();
}

void BatteryMenu::openSettings() {
    if (m_openSettings) m_openSettings();
}

// Levels outside 0–100 are clamped: 50 gives 11.5 of the 23 units, and 120 gives 23.
double BatteryMenu::barWidth(int percent) { return kLevel.width() * std::clamp(percent, 0, 100) / 100.0; }

QString BatteryMenu::iconText(std::optional<int> percent, bool charging) {
    QString text;
    // U+FE0E asks for the plain text form of the bolt instead of the emoji, so it can take the ink
    // colour.
    if (charging) text = QStringLiteral("\u26A1\uFE0E");
    if (percent) text += QString::number(*percent);
    return text;
}

QImage BatteryMenu::icon(std::optional<int> percent, bool charging, const QColor& ink, double scale) {
    // Rounding up keeps the edge at fractional scales: 1.25 gives 37.5 × 17.5, so 38 × 18 pixels.
    QImage image(QSize(int(std::ceil(kWidth * scale)), int(std::ceil(kHeight * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    // The drawing's origin is at the bottom left: flip each rectangle into the image's top-left one.
    const auto flip = [](const QRectF& r) {
        return QRectF(r.x(), kHeight - r.y() - r.height(), r.width(), r.height());
    };
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(flip(kBody), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(flip(QRectF(27.5, 5, 2, 4)), 1, 1);
    if (percent) {
        QColor bar = ink;
        // The bar is a fainter shade of the ink, so digits drawn over it in full ink stay
        // readable.
        bar.setAlphaF(float(ink.alphaF() * 0.35));
        p.setBrush(bar);
        QRectF level = kLevel;
        level.setWidth(barWidth(*percent));
        if (level.width() > 0) p.drawRoundedRect(flip(level), 2, 2);
    }
    const QString text = iconText(percent, charging);
    if (!text.isEmpty()) {
        // Drawn unscaled, so the 8.5-point type lands on whole device pixels.
        p.resetTransform();
        QFont font = QGuiApplication::font();
        font.setBold(true);
        font.setPixelSize(int(std::lround(8.5 * scale)));
        p.setFont(font);
        p.setPen(ink);
        // With the transform reset, the rectangle is scaled by hand: at scale 2 the body becomes
        // 52 × 22 pixels at (1, 3).
        const QRectF body = flip(kBody);
        p.drawText(QRectF(body.topLeft() * scale, body.size() * scale), Qt::AlignCenter, text);
    }
    return image;
}

QImage BatteryMenu::trayImage(std::optional<int> percent, bool charging, const QColor& ink) {
    constexpr double kScale = 2;
    const QImage battery = icon(percent, charging, ink, kScale);
    const int side = battery.width();
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter p(&square);
    // At scale 2 the battery is 60 × 28, so it sits 16 pixels down in a 60 × 60 square.
    p.drawImage(0, (side - battery.height()) / 2, battery);
    return square;
}
