/*
 * Keeps a tray item in step with the calendar settings and the next event, and opens a month popup
 * from it. sync creates or drops the item as the setting asks and ends in update, which pushes a
 * fresh picture and label; click toggles the popup. The item and the popup's content come from
 * factories, which have to be set before the sync that should use them. The label, the drawn date
 * and the popup's place are computed from arguments alone, apart from the screen and clock lookups
 * their callers make.
 */
#include "calendar/CalendarMenu.h"

#include "calendar/Agenda.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/Symbols.h"

#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace {

const QString kShown = QStringLiteral("calendar.menuBar");
const QString kTitle = QStringLiteral("calendar.menuBarTitle");
const QString kDate = QStringLiteral("calendar.dateInIcon");
// In seconds, as is the distance label compares with it. The icon sizes below are in points and
// are multiplied by the scale when drawn.
constexpr double kWindow = 12 * 3600;
constexpr double kIconWidth = 18, kIconHeight = 16;

// The first `count` characters as a reader counts them (an accented letter or an emoji is one).
QString firstCharacters(const QString& text, int count) {
    // The finder starts at 0 and each step lands on the end of one character, so the position at
    // the count-th step is the cut. A shorter text comes back whole, and so would any text for a
    // count of 0, which is never matched.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (finder.toNextBoundary() != -1)
        if (++seen == count) return text.left(finder.position());
    return text;
}

int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() != -1) ++n;
    return n;
}

QColor trayInk() { return QGuiApplication::palette().color(QPalette::WindowText); }

QFont iconFont(double pixels, QFont::Weight weight) {
    QFont f;
    // Qt refuses a pixel size of zero or less, hence the floor of 1.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setWeight(weight);
    return f;
}

} // namespace

CalendarMenu& CalendarMenu::shared() {
    // Never deleted, so its popup is not torn down among the statics at exit, when the application
    // object may already be gone.
    static CalendarMenu* instance = new CalendarMenu;
    return *instance;
}

CalendarMenu::CalendarMenu() : CalendarMenu(Agenda::shared(), Defaults::shared()) {}

CalendarMenu::CalendarMenu(Agenda& agenda, Defaults& defaults, QObject* parent)
    : QObject(parent), m_agenda(agenda), m_defaults(defaults),
      m_popup(new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)) {
    // The click on the icon that closes the month must not reach the icon again and reopen it.
    m_popup->setAttribute(Qt::WA_NoMouseReplay);
    m_popup->setFixedSize(kPopupWidth, kPopupHeight);
    // The month view's own grey, so its rounded corners sit on it where windows cannot be clear.
    m_popup->setAutoFillBackground(true);
    QPalette p = m_popup->palette();
    p.setColor(QPalette::Window, QColor::fromRgbF(0.1f, 0.1f, 0.1f));
    m_popup->setPalette(p);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
}

// The popup has no parent widget to delete it; the month inside goes with it as its child.
CalendarMenu::~CalendarMenu() { delete m_popup; }

void CalendarMenu::setMakeItem(MakeItem make) { m_make = std::move(make); }

void CalendarMenu::setMakeContent(MakeContent make) { m_makeContent = std::move(make); }

// Can be called repeatedly: an item that already matches the setting is kept and only updated.
// Without a factory nothing is created.
void CalendarMenu::sync() {
    const bool wanted = m_defaults.boolValue(kShown);
    if (wanted && !m_item && m_make) {
        m_item = m_make();
        if (!m_item) {
            // exchange returns the earlier value, so the message is logged once although every
            // later sync tries again to make an item.
            if (!std::exchange(m_saidNoTray, true))
                qInfo("No system tray on this desktop: the calendar status item is not shown.");
        } else {
            m_item->setClick([this] { click(); });
            // Each new item brings a fresh month.
            m_popup->hide();
            // Deleting the old month also takes it out of the popup's layout, so the new one does
            // not share the space with it.
            delete m_content;
            if (m_makeContent) {
                m_content = m_makeContent(m_popup);
                m_content->setFixedSize(kPopupWidth, kPopupHeight);
                m_popup->layout()->addWidget(m_content);
            }
        }
    } else if (!wanted && m_item) {
        // The popup is hidden before its icon goes. The month itself is kept until a new item
        // replaces it.
        m_popup->hide();
        m_item.reset();
    }
    update();
}

QImage CalendarMenu::image() const {
    // The date icon also stands in when the symbol font is missing, whatever the setting says.
    if (m_defaults.boolValue(kDate) || !Symbols::fontAvailable()) return square(dateIcon());
    // Two pixels a point, as the date icon.
    QImage image(36, 36, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(p, QStringLiteral("calendar"), QRectF(0, 0, 36, 36), 32, trayInk());
    return image;
}

void CalendarMenu::update() {
    // sync calls this after dropping the item too, so having none is a normal case.
    if (!m_item) return;
    m_item->setImage(image());
    std::optional<Next> next;
    if (const std::optional<Agenda::Event> e = m_agenda.next())
        next = Next{e->title.isEmpty() ? QStringLiteral("Event") : e->title, e->start};
    m_item->setTitle(label(next, now(), m_defaults.boolValue(kTitle)));
}

void CalendarMenu::click() {
    if (!m_item) return;
    if (m_popup->isVisible()) {
        m_popup->hide();
        return;
    }
    // Reloaded before showing, so the month opens on the agenda's current window.
    m_agenda.reload();
    const QRect icon = m_item->geometry();
    const QPoint pointer = QCursor::pos();
    // A tray may report no geometry for its icon; the pointer then picks the screen. A point on no
    // screen falls back to the primary one, and with none at all the empty area turns off the
    // clamping in popupPosition.
    const QScreen* screen = QGuiApplication::screenAt(icon.isEmpty() ? pointer : icon.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    m_popup->move(popupPosition(icon, pointer, m_popup->size(), area));
    m_popup->show();
    m_popup->activateWindow();
}

QString CalendarMenu::label(const std::optional<Next>& next, const QDateTime& now, bool showTitle) {
    if (!next) return {};
    const double d = now.msecsTo(next->start) / 1000.0;
    if (d >= kWindow) return {};
    // Minutes are rounded up: 61 seconds give "in 2m", 1 second "in 1m", and 0 or a start already
    // past "now". 3600 seconds give 60, shown as "in 1h 0m".
    const qint64 n = qint64(std::ceil(d / 60));
    QString countdown;
    if (n < 1)
        countdown = QStringLiteral("now");
    else if (n > 59)
        countdown = QStringLiteral("in %1h %2m").arg(n / 60).arg(n % 60);
    else
        countdown = QStringLiteral("in %1m").arg(n);
    if (!showTitle) return ' ' + countdown;
    QString title = next->title;
    // Titles of up to 22 characters stay whole; from 23 on, 21 are kept and the ellipsis makes 22.
    if (characterCount(title) >= 23) title = firstCharacters(title, 21) + QChar(0x2026);
    return ' ' + title + QStringLiteral(" · ") + countdown;
}

QImage CalendarMenu::dateIcon(const QDate& today, const QLocale& locale, const QColor& ink, double scale) {
    // Rounded up so a fractional scale does not cut the edge: at 1.25 the width of 22.5 becomes
    // 23.
    QImage image(int(std::ceil(kIconWidth * scale)), int(std::ceil(kIconHeight * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The drawing is laid out from the bottom edge up; y here counts from the top.
    const auto box = [scale](double x, double yUp, double w, double h) {
        // Flips the vertical axis: the band below, at 11 with height 4.5, gets its top at 16 - 11
        // - 4.5 = 0.5.
        return QRectF(x * scale, (kIconHeight - yUp - h) * scale, w * scale, h * scale);
    };
    p.setPen(QPen(ink, scale));
    p.setBrush(Qt::NoBrush);
    // The half-point inset keeps the one-point outline wholly inside the image.
    p.drawRoundedRect(box(0.5, 0.5, 17, 15), 3 * scale, 3 * scale);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(box(0.5, 11, 17, 4.5), 2 * scale, 2 * scale);

    // Each text's line box stands on its y.
    const auto text = [&](const QString& s, const QFont& font, double yUp) {
        const QFontMetricsF m(font);
        p.setFont(font);
        p.setPen(ink);
        // drawText takes the baseline, so the descent is subtracted to rest the bottom of the line
        // on yUp. The 9 in the next line is half the icon's width and centres the text.
        const double baseline = (kIconHeight - yUp) * scale - m.descent();
        p.drawText(QPointF(9 * scale - m.horizontalAdvance(s) / 2, baseline), s);
    };
    // The month is punched out of the band as transparent letters; drawn normally in the same ink
    // it would vanish into it.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    text(locale.monthName(today.month(), QLocale::ShortFormat).toUpper(), iconFont(4.5 * scale, QFont::Black), 10.6);
    // Must be restored before the day is drawn, or the digits would erase instead of paint.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    text(locale.toString(today.day()), iconFont(9 * scale, QFont::Bold), 0.5);
    return image;
}

QImage CalendarMenu::dateIcon() { return dateIcon(now().toLocalTime().date(), QLocale(), trayInk()); }

QImage CalendarMenu::square(const QImage& icon) {
    // The shorter side is padded evenly: a 36 by 32 icon moves down 2 pixels in a 36 by 36 square.
    const int side = std::max(icon.width(), icon.height());
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(QPoint((side - icon.width()) / 2, (side - icon.height()) / 2), icon);
    return out;
}

QPoint CalendarMenu::popupPosition(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& screen) {
    QPoint at = pointer;
    if (!icon.isEmpty()) {
        at = QPoint(icon.x() + icon.width() / 2 - size.width() / 2, icon.bottom() + 1);
        // QRect's bottom is the last row inside it, hence the + 1. On a screen 1080 high, a 300
        // high popup under an icon at 1050 to 1079 would end at 1380, so it goes above, at 750.
        if (!screen.isEmpty() && at.y() + size.height() > screen.bottom() + 1) at.setY(icon.top() - size.height());
    }
    if (screen.isEmpty()) return at;
    // The inner max keeps the upper bound from falling below the lower one, which clamp does not
    // allow. A popup larger than the screen is thus pinned to the left and top edges.
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return at;
}
