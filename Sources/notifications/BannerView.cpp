/*
 * Paints one mirrored notification as a full banner and turns clicks, Return and pointer movement
 * into calls on the mirror. The header and the buttons are built once, in the constructor, from
 * the view's own copy of the banner, so a later change of the mirror's current banner does not
 * alter them. Opening and sending do their work first and then ask the mirror to close; the
 * pointer entering or the field taking focus only reschedules the banner's end. The top margin
 * follows the notch, which keeps the content below it as its height changes.
 */
#include "notifications/BannerView.h"

#include "core/Applications.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/DayFormat.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/Symbols.h"
#include "ui/TextBlock.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The icon, the application and time, the title and the body; a press on it opens the banner's
// application and closes the banner.
class BannerHeader : public QWidget {
public:
    // The icon is fetched once here and kept, so a repaint does not look it up again and the
    // header keeps it even if the application quits.
    BannerHeader(const BannerMirror::Banner& banner, std::function<void()> tapped, QWidget* parent)
        : QWidget(parent), m_banner(banner), m_icon(banner.icon()), m_tapped(std::move(tapped)) {
        setCursor(Qt::PointingHandCursor);
    }

    // The header has the column's stretch and takes the height the button row leaves; at the
    // minimum of 38 it is just as tall as the icon.
    QSize sizeHint() const override { return {480, 54}; }
    QSize minimumSizeHint() const override { return {200, 38}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF iconRect(0, 0, kIcon, kIcon);
        if (!m_icon.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(iconRect, m_icon);
        } else {
            // The inset of 8 a side leaves 22 of the 38 square, the same as the symbol size
            // passed.
            Symbols::draw(p, QStringLiteral("bell.fill"), iconRect.adjusted(8, 8, -8, -8), 22, Qt::white);
        }
        const double x = kIcon + 12;
        const double w = width() - x;
        const QFont small = Look::font(11, QFont::DemiBold);
        const QFont time = Look::font(11);
        const QFont title = Look::font(14, QFont::DemiBold);
        const QFont body = Look::font(13);
        double y = 0;

        const QString stamp = DayFormat::shortTime(m_banner.date);
        p.setFont(time);
        p.setPen(Look::secondaryText());
        // The time is measured first because the application's name gets only what is left of the
        // line. At a width of 480, w is 430, and a time 40 wide leaves 430 - 40 - 8 = 382 before
        // the name is elided.
        const double stampWidth = QFontMetricsF(time).horizontalAdvance(stamp);
        const double line1 = QFontMetricsF(small).height();
        p.drawText(QRectF(x + w - stampWidth, y, stampWidth, line1), Qt::AlignRight | Qt::AlignVCenter, stamp);
        p.setFont(small);
        const QString app = m_banner.app.isEmpty() ? QStringLiteral("Notification") : m_banner.app;
        p.drawText(QRectF(x, y, w - stampWidth - 8, line1), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(small).elidedText(app, Qt::ElideRight, w - stampWidth - 8));
        y += line1 + 2;

        p.setFont(title);
        p.setPen(Qt::white);
        const double line2 = QFontMetricsF(title).height();
        p.drawText(QRectF(x, y, w, line2), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(title).elidedText(m_banner.title, Qt::ElideRight, w));
        y += line2 + 2;

        // Two lines of body, or as many as the island's height leaves room for.
        const double each = QFontMetricsF(body).lineSpacing();
        // The extra half pixel keeps a line that misses by a rounding fraction. With a height of
        // 54, y at 36 and 17 a line, 18.5 / 17 gives one line; a height of 70 gives two. One line
        // is asked for below even when the room comes to 0.
        const int room = std::max(0, int((height() - y + 0.5) / each));
        p.setFont(body);
        p.setPen(Look::white(0.85));
        for (const QString& line : TextBlock::clamped(m_banner.body, body, w, std::min(2, std::max(room, 1)))) {
            p.drawText(QRectF(x, y, w, each), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += each;
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A press that is dragged off the header and released outside it does nothing, as with a
        // button.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_tapped();
    }

private:
    static constexpr double kIcon = 38;
    BannerMirror::Banner m_banner;
    QImage m_icon;
    std::function<void()> m_tapped;
};

// The reply field on its faint capsule.
class ReplyField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The capsule goes down first so that the text is drawn over it. The inner block ends this
    // painter before the base class opens its own, since a widget can have only one active painter
    // at a time.
    void paintEvent(QPaintEvent* e) override {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Look::white(0.1));
            p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        QLineEdit::paintEvent(e);
    }
};

} // namespace

BannerView::BannerView(const BannerMirror::Banner& banner, QWidget* parent)
    : BannerView(banner, BannerMirror::shared(), NotchModel::shared(), parent) {}

// The banner is copied, but the mirror and the notch model are held by reference and must outlive
// the view.
BannerView::BannerView(const BannerMirror::Banner& banner, BannerMirror& mirror, NotchModel& island, QWidget* parent)
    : QWidget(parent), m_banner(banner), m_mirror(mirror), m_island(island) {
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(10);
    m_header = new BannerHeader(
        m_banner,
        [this] {
            open();
            m_mirror.close();
        },
        this);
    m_column->addWidget(m_header, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The branch not taken leaves its pointers null: m_field and m_send for an ordinary banner,
    // m_open for a message. Code that uses them has to allow for that.
    if (m_banner.isMessage()) {
        m_field = new ReplyField(this);
        m_field->setFrame(false);
        m_field->setFixedHeight(28);
        m_field->setTextMargins(12, 0, 12, 0);
        m_field->setPlaceholderText("Reply to " + m_banner.title);
        m_field->setFont(Look::font(13));
        m_field->setPalette(Look::fieldPalette(m_field->palette()));
        m_field->installEventFilter(this);
        // Return reaches send() without passing through the button, so send() has to refuse blank
        // text itself.
        connect(m_field, &QLineEdit::returnPressed, this, &BannerView::send);
        actions->addWidget(m_field, 1);
        m_send = new IslandButton(QStringLiteral("Send"), Look::named(NamedColor::Blue), this);
        // Set by hand because textChanged comes only with the first edit.
        m_send->setEnabled(false);
        // Spaces count: the button wakes with any text, the send trims.
        connect(m_field, &QLineEdit::textChanged, m_send,
                [this](const QString& t) { m_send->setEnabled(!t.isEmpty()); });
        connect(m_send, &QAbstractButton::clicked, this, &BannerView::send);
        actions->addWidget(m_send);
    } else {
        actions->addStretch(1);
        m_open = new IslandButton(QStringLiteral("Open"), Look::white(0.13), this);
        connect(m_open, &QAbstractButton::clicked, this, [this] {
            open();
            m_mirror.close();
        });
        actions->addWidget(m_open);
    }
    m_dismiss = new IslandButton(QStringLiteral("Dismiss"), Look::white(0.13), this);
    connect(m_dismiss, &QAbstractButton::clicked, this, [this] { m_mirror.close(); });
    actions->addWidget(m_dismiss);
    m_column->addLayout(actions);

    // The signal reports later changes only, so the margin is set once here, after the column
    // exists.
    placeBelowNotch();
    connect(&m_island, &NotchModel::notchChanged, this, &BannerView::placeBelowNotch);
}

void BannerView::placeBelowNotch() {
    // A notch 37.5 high rounds to 38 and gives a top margin of 46.
    m_column->setContentsMargins(kSide, int(std::lround(m_island.notch().height())) + kBelowNotch, kSide, kBottom);
}

void BannerView::open() {
    // The header shows "Notification" for an empty name, but the stored name stays empty and there
    // is nothing to activate.
    if (!m_banner.app.isEmpty()) Applications::shared().activateNamed(m_banner.app);
}

void BannerView::send() {
    if (!m_field) return;
    // "  hi " is sent as "hi"; a text of spaces returns before close(), so the banner stays up.
    const QString text = m_field->text().trimmed();
    if (text.isEmpty()) return;
    BannerMirror::reply(text, m_banner.title);
    m_mirror.close();
}

void BannerView::enterEvent(QEnterEvent* event) {
    // Each entry of the pointer starts the time again, with longer for a message because it can be
    // answered.
    m_mirror.armDismiss(m_banner.isMessage() ? 30 : 15);
    QWidget::enterEvent(event);
}

bool BannerView::eventFilter(QObject* watched, QEvent* event) {
    // With no field m_field is null and never equals the watched object. The event is only
    // observed: the base filter returns false, so the field still gets its focus.
    if (watched == m_field && event->type() == QEvent::FocusIn) m_mirror.armDismiss(120);
    return QWidget::eventFilter(watched, event);
}
