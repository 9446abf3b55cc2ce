/*
 * Paints one clip as a row and turns clicks, hover buttons and the context menu into clipboard
 * actions. What the row says is derived from the clip by static functions, while setClip stores
 * the clip with its thumbnail and icon and recreates the child buttons. The badge, texts, number
 * and icon are painted by hand around those children, so painting and child layout have to reserve
 * the same widths. Hovering shows the action buttons and narrows the room left for the texts.
 */
#include "clipboard/ClipRow.h"

#include "clipboard/Clipboard.h"
#include "core/Applications.h"
#include "core/Links.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Pasteboard.h"
#include "ui/Look.h"
#include "ui/StyledButton.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

// Horizontal measures shared by the painting and the child layout; changing one moves both.
constexpr double kPad = 6;
constexpr double kSpacing = 10;
constexpr double kBadge = 30;
constexpr double kPreview = 38;
constexpr int kButton = 22;

QColor tint(NamedColor c) { return NamedColors::color(c); }

// The capsule "TEXT" button of an image whose printed text was recognised.
class TextBadge : public StyledButton {
public:
    explicit TextBadge(QWidget* parent) : StyledButton(parent) {
        setText(QStringLiteral("TEXT"));
        setToolTip(QStringLiteral("Copy the text in this image"));
        setCursor(Qt::PointingHandCursor);
        const QFontMetricsF m(font10());
        // The measured text is rounded up and given 7 pixels on either side. It must be measured
        // in the font that paintEvent uses.
        setFixedSize(int(std::ceil(m.horizontalAdvance(text()))) + 14, 18);
    }
    static QFont font10() { return Look::font(10, QFont::Bold); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor teal = tint(NamedColor::Teal);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::withOpacity(teal, isDown() ? 0.3 : 0.18));
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(teal);
        p.setFont(font10());
        p.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }
};

// The whole text has to be one address: a leading space or a second "@" spoils it, and the part
// after the last dot needs at least two letters.
const QRegularExpression& emailPattern() {
    static const QRegularExpression re(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[a-z]{2,}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

void putPlainText(const QString& text) {
    Pasteboard::clear();
    Pasteboard::putText(text);
}

} // namespace

// The first match wins. An image stays an image whatever text comes with it, and a web link with a
// user name before its host, which also fits the email pattern, counts as a link.
ClipRow::Kind ClipRow::kind(const Clip& clip) {
    if (clip.imageFile) return {"Image", "photo", tint(NamedColor::Purple)};
    if (clip.link()) return {"Link", "link", tint(NamedColor::Blue)};
    if (clip.color()) return {"Color", "paintpalette.fill", tint(NamedColor::Pink)};
    if (isEmail(clip)) return {"Email", "envelope.fill", tint(NamedColor::Blue)};
    return {"Text", "text.alignleft", tint(NamedColor::Teal)};
}

bool ClipRow::isEmail(const Clip& clip) { return clip.text && emailPattern().match(*clip.text).hasMatch(); }

// Splits at the breaks and drops blank pieces, so a carriage return followed by a line feed does
// not leave an empty line: "a", such a pair, then "  b" gives "a" and "b". A clip without text
// gives an empty list.
QStringList ClipRow::lines(const Clip& clip) {
    static const QRegularExpression breaks(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    QStringList out;
    for (const QString& piece : clip.text.value_or(QString()).trimmed().split(breaks)) {
        const QString line = piece.trimmed();
        if (!line.isEmpty()) out << line;
    }
    return out;
}

// Falls through from the user's name for the clip to a link's host, then the first non-blank line,
// then the kind's name. An image without text thus shows as "Image".
QString ClipRow::title(const Clip& clip) {
    if (clip.name) return *clip.name;
    if (const auto link = clip.link()) {
        const QString host = link->host(QUrl::FullyEncoded);
        return host.isEmpty() ? *clip.text : host;
    }
    const QStringList l = lines(clip);
    return l.isEmpty() ? kind(clip).name : l.first();
}

QString ClipRow::subtitle(const Clip& clip) {
    if (clip.link()) {
        static const QRegularExpression scheme(QStringLiteral("^https?://(www\\.)?"));
        return QString(*clip.text).remove(scheme);
    }
    if (!clip.imageFile) {
        // Joins what follows the first line, which the title normally shows: lines "a", "b", "c"
        // give "b c". A single line leaves nothing here and falls back to the kind's name.
        const QString rest = lines(clip).mid(1).join(QLatin1Char(' '));
        if (!rest.isEmpty()) return rest;
    }
    return kind(clip).name;
}

// The icon names double as keys: runAction() compares against them, so renaming one here without
// changing it there leaves a button that does nothing. The list order is the order of the buttons
// from left to right.
QList<ClipRow::Action> ClipRow::actions(const Clip& clip) {
    QList<Action> out;
    if (clip.link()) {
        // Offered only when cleaning yields a result and the setting asks for it.
        if (Clipboard::cleaned(*clip.text) &&
            Defaults::shared().stringOr("clipboard.trackingLinks", QString()) == QLatin1String("Offer a Clean Copy"))
            out.append(Action{"wand.and.stars", "Copy without tracking"});
        out.append(Action{"arrow.up.right.square", "Open link"});
    }
    if (isEmail(clip)) out.append(Action{"envelope", "Write email"});
    out.append(clip.pinned ? Action{"pin.slash", "Unpin"} : Action{"pin", "Pin"});
    out.append(Action{"trash", "Delete"});
    return out;
}

ClipRow::ClipRow(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

// Makes the row show another clip, so whatever belonged to the previous one is replaced or reset.
// Without a number, no number box is drawn and its room goes to the texts.
void ClipRow::setClip(const Clip& clip, std::optional<int> number) {
    m_clip = clip;
    m_number = number;
    // Cleared first, or a clip without a known application would keep the previous clip's icon.
    m_appIcon = {};
    m_thumb = Clipboard::shared().thumbnail(clip);
    if (clip.app) {
        const QIcon icon = Applications::shared().icon(*clip.app);
        // Rendered at the screen's pixel ratio, so it stays sharp when drawn in 16 logical pixels.
        if (!icon.isNull()) m_appIcon = icon.pixmap(QSize(16, 16), devicePixelRatioF()).toImage();
    }
    // A button may be the one whose click changed the list: it goes once that click is over.
    if (m_textBadge) {
        m_textBadge->hide();
        m_textBadge->deleteLater();
        m_textBadge = nullptr;
    }
    if (clip.ocr && !clip.ocr->isEmpty()) {
        m_textBadge = new TextBadge(this);
        connect(m_textBadge, &QAbstractButton::clicked, this, [this] {
            copyRecognised();
            NotchModel::shared().flash(HUD::message("text.viewfinder", "Copied the text in the image"), 1.2);
        });
        // A child added to a widget that is already visible stays hidden until it is shown.
        m_textBadge->show();
    }
    // Comes after the badge is made, because it ends by laying out the children, the badge
    // included.
    rebuildButtons();
    update();
}

void ClipRow::setHover(bool on) {
    if (m_hover == on) return;
    m_hover = on;
    for (SymbolButton* b : m_buttons) b->setVisible(on);
    // The buttons change the room for the subtitle, and the badge sits after the subtitle, so it
    // may have to move.
    layoutChildren();
    update();
}

// The buttons exist without hover too, but count as present only while they can be seen.
QList<SymbolButton*> ClipRow::actionButtons() const { return m_hover ? m_buttons : QList<SymbolButton*>{}; }

QAbstractButton* ClipRow::textBadge() const { return m_textBadge; }

void ClipRow::rebuildButtons() {
    for (SymbolButton* b : m_buttons) {
        // Hidden at once, since deleteLater() leaves them in place until control is back in the
        // event loop. One of them may be the button whose click led here.
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    for (const Action& a : actions(m_clip)) {
        auto* b = new SymbolButton(a.icon, 13, QSize(kButton, kButton), this);
        b->setColor(Look::secondaryText());
        b->setToolTip(a.tip);
        b->setVisible(m_hover);
        const QString icon = a.icon;
        connect(b, &QAbstractButton::clicked, this, [this, icon] { runAction(icon); });
        m_buttons << b;
    }
    layoutChildren();
}

// Runs the action that actions() listed under this icon; a name it does not know does nothing.
void ClipRow::runAction(const QString& icon) {
    const Clip clip = m_clip; // the model's change may recycle this row
    if (icon == QLatin1String("wand.and.stars")) {
        if (const auto c = Clipboard::cleaned(clip.text.value_or(QString()))) putPlainText(*c);
    } else if (icon == QLatin1String("arrow.up.right.square")) {
        // Trimmed, because link() judged the trimmed text.
        Links::open(clip.text.value_or(QString()).trimmed());
    } else if (icon == QLatin1String("envelope")) {
        Links::open(QStringLiteral("mailto:") + clip.text.value_or(QString()));
    } else if (icon.startsWith(QLatin1String("pin"))) {
        // The prefix covers both "pin" and "pin.slash"; one toggle serves either direction.
        Clipboard::shared().togglePin(clip);
    } else if (icon == QLatin1String("trash")) {
        Clipboard::shared().remove(clip);
    }
}

void ClipRow::copyRecognised() {
    if (m_clip.ocr) putPlainText(*m_clip.ocr);
}

// With a callback set, runs it and then pastes; without one, copies and flashes a notice.
void ClipRow::activate() {
    const Clip clip = m_clip;
    if (m_done) {
        // The clip and the callback are both local copies, and nothing of the row is used after
        // the call, so the paste does not depend on the row outliving it.
        const auto done = m_done;
        done();
        Clipboard::shared().paste(clip);
    } else {
        Clipboard::shared().copy(clip);
        NotchModel::shared().flash(HUD::message("doc.on.clipboard", "Copied"), 1.0);
    }
}

// An empty string stands for the separator. contextMenuEvent() builds the real menu on its own, so
// a change to one has to be made in the other.
QStringList ClipRow::menuEntries() const {
    QStringList out{"Paste", "Copy"};
    if (m_clip.ocr) out << "Copy Text in Image";
    out << (m_clip.pinned ? "Unpin" : "Pin") << QString() << "Delete";
    return out;
}

// Where the texts start: 6 + 30 + 10 = 46, or 46 + 38 + 10 = 94 with a preview. The preview test
// must match the one in paintEvent.
double ClipRow::textLeft() const {
    double x = kPad + kBadge + kSpacing;
    const bool preview = m_thumb || m_clip.color();
    if (preview) x += kPreview + kSpacing;
    return x;
}

// Where the trailing items start, which bounds the texts. For a row 400 wide with a number and an
// app icon: 400 - 6 - 32 - 26 = 336; two hover buttons take 64 more and leave 272.
double ClipRow::trailingLeft() const {
    double x = width() - kPad;
    if (m_number) x -= kButton + kSpacing;
    if (!m_appIcon.isNull()) x -= 16 + kSpacing;
    if (m_hover) x -= m_buttons.size() * (kButton + kSpacing);
    return x;
}

// Places the buttons from the right edge inwards, walking the list backwards so the last action
// ends up outermost. Hidden buttons are placed too, so they are in position when hover shows them.
// The number and icon widths taken off first must agree with trailingLeft().
void ClipRow::layoutChildren() {
    double x = width() - kPad;
    if (m_number) x -= kButton + kSpacing;
    if (!m_appIcon.isNull()) x -= 16 + kSpacing;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        x -= kButton;
        (*it)->move(int(x), (kHeight - kButton) / 2);
        x -= kSpacing;
    }
    if (m_textBadge) {
        const QFontMetricsF sub(Look::font(12, QFont::Medium));
        const double left = textLeft();
        const double room = trailingLeft() - left - m_textBadge->width() - 6;
        // The badge follows the subtitle's text; a subtitle too long for the room counts only as
        // wide as the room, which is never below 0.
        const double w = std::min(sub.horizontalAdvance(subtitle(m_clip)), std::max(0.0, room));
        m_textBadge->move(int(left + w + 6), 31);
    }
}

void ClipRow::resizeEvent(QResizeEvent*) { layoutChildren(); }

void ClipRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(0.07));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    const Kind k = kind(m_clip);
    const double mid = kHeight / 2.0;
    const QRectF badge(kPad, mid - kBadge / 2, kBadge, kBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::withOpacity(k.tint, 0.18));
    p.drawEllipse(badge);
    Symbols::draw(p, k.icon, badge, 13, k.tint);

    // Starts at 46, the same spot where the texts begin when there is no preview.
    const QRectF preview(badge.right() + kSpacing, mid - kPreview / 2, kPreview, kPreview);
    if (const auto& thumb = m_thumb) {
        QPainterPath clipPath;
        clipPath.addRoundedRect(preview, 8, 8);
        p.save();
        p.setClipPath(clipPath);
        // Scaled to cover the square, not to fit in it: a 200 by 100 image becomes 76 by 38,
        // centred, with 19 pixels cut off on either side by the clip path.
        const QSizeF scaled = QSizeF(thumb->size()).scaled(preview.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(preview.center().x() - scaled.width() / 2, preview.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.drawImage(target, *thumb);
        // Lifts the clip path before the outline and the texts are drawn.
        p.restore();
        p.setPen(QPen(Look::white(0.12), 1));
        p.setBrush(Qt::NoBrush);
        // Inset by half a pixel so that the 1-pixel line falls inside the preview's edge.
        p.drawRoundedRect(preview.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    } else if (const auto colour = m_clip.color()) {
        p.setBrush(*colour);
        p.drawRoundedRect(preview, 8, 8);
    }

    // Texts: a 13-pixel title line over a 12-pixel subtitle line, 4 apart, centred as a block.
    double x = textLeft();
    const double right = trailingLeft() - kSpacing;
    // The block is 17 + 4 + 16 = 37 pixels high, so it starts 18.5 above the middle.
    const double titleTop = mid - (17 + 4 + 16) / 2.0;
    if (m_clip.imageFile) {
        Symbols::draw(p, "photo", QRectF(x, titleTop, 13, 17), 11, Look::secondaryText());
        // Shifts only the title; the subtitle takes its start from textLeft() again.
        x += 13 + 5;
    }
    const QFont titleFont = Look::font(13, QFont::DemiBold);
    p.setFont(titleFont);
    p.setPen(Look::primaryText());
    // Kept free while eliding, so a long title is cut short and the pin drawn after it still fits.
    const double pinRoom = m_clip.pinned ? 5 + 11 : 0;
    const QString t =
        QFontMetricsF(titleFont).elidedText(title(m_clip), Qt::ElideRight, std::max(0.0, right - x - pinRoom));
    const double tw = QFontMetricsF(titleFont).horizontalAdvance(t);
    p.drawText(QRectF(x, titleTop, tw + 1, 17), Qt::AlignLeft | Qt::AlignVCenter, t);
    if (m_clip.pinned) Symbols::draw(p, "pin.fill", QRectF(x + tw + 5, titleTop, 11, 17), 9, tint(NamedColor::Orange));

    const QFont subFont = Look::font(12, QFont::Medium);
    p.setFont(subFont);
    p.setPen(Look::secondaryText());
    const double subLeft = textLeft();
    // The badge is a child widget over this line, so the subtitle has to be cut short before it.
    const double badgeRoom = m_textBadge ? m_textBadge->width() + 6 : 0;
    const QString s =
        QFontMetricsF(subFont).elidedText(subtitle(m_clip), Qt::ElideRight, std::max(0.0, right - subLeft - badgeRoom));
    p.drawText(QRectF(subLeft, titleTop + 17 + 4, right - subLeft, 16), Qt::AlignLeft | Qt::AlignVCenter, s);

    // Works inwards from the right edge: the number box first, then the icon. trailingLeft()
    // subtracts the same widths, so a new trailing item has to be added there and in
    // layoutChildren() as well.
    double tx = width() - kPad;
    if (m_number) {
        const QRectF box(tx - kButton, mid - kButton / 2.0, kButton, kButton);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(0.08));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(Look::secondaryText());
        p.setFont(Look::font(12, QFont::Bold));
        Look::drawTabular(p, box, QString::number(*m_number));
        tx -= kButton + kSpacing;
    }
    if (!m_appIcon.isNull()) p.drawImage(QRectF(tx - 16, mid - 8, 16, 16), m_appIcon);
}

void ClipRow::enterEvent(QEnterEvent*) { setHover(true); }
void ClipRow::leaveEvent(QEvent*) { setHover(false); }

// Acts on release, and only if the pointer is still over the row, so dragging off cancels the
// click. The child buttons handle their own clicks, which do not arrive here.
void ClipRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
}

void ClipRow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu runs its own event loop, during which the row may be given another clip. The
    // entries hold this copy and so act on the clip the menu was opened for.
    const Clip clip = m_clip;
    QMenu menu(this);
    menu.addAction("Paste", [clip] { Clipboard::shared().paste(clip); });
    menu.addAction("Copy", [clip] { Clipboard::shared().copy(clip); });
    if (clip.ocr) menu.addAction("Copy Text in Image", [clip] { putPlainText(*clip.ocr); });
    menu.addAction(clip.pinned ? "Unpin" : "Pin", [clip] { Clipboard::shared().togglePin(clip); });
    menu.addSeparator();
    menu.addAction("Delete", [clip] { Clipboard::shared().remove(clip); });
    menu.exec(event->globalPos());
}
