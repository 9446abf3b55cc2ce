/*
 * A button that shows a stored text and opens a menu to change it. The control keeps no copy of
 * the value: painting, sizing and the menu's check mark all read it through value(), and choose()
 * only writes to the store. The watch on the key then measures and repaints the control.
 */
#include "settings/PickerControl.h"

#include "platform/files/SettingsWatch.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kPadding = 8;
constexpr int kChevron = 12;
constexpr int kGap = 6;
} // namespace

PickerControl::PickerControl(const QString& key, const QStringList& options, const QString& fallback, QWidget* parent,
                             Defaults& store)
    : StyledButton(parent), m_key(key), m_options(options), m_fallback(fallback), m_store(store) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    watchSettings(
        this, {m_key},
        [this] {
            // The width can change too, because sizeHint() counts the current value even when it
            // is not an option.
            updateGeometry();
            update();
        },
        m_store);
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildMenu();
        // popup() returns at once, so the choice arrives later through the action's triggered
        // signal.
        menu->popup(mapToGlobal(QPoint(0, height() + 2)));
    });
}

QString PickerControl::value() const { return m_store.string(m_key).value_or(m_fallback); }

QMenu* PickerControl::buildMenu() {
    // m_menu is a QPointer and turns null by itself once a closed menu is deleted, so this meets
    // only a menu that still exists.
    if (m_menu) m_menu->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPalette(SettingsLook::palette());
    menu->setFont(textFont());
    const QString current = value();
    for (const QString& option : m_options) {
        QAction* a = menu->addAction(option);
        a->setCheckable(true);
        a->setChecked(option == current);
        connect(a, &QAction::triggered, this, [this, option] { choose(option); });
    }
    m_menu = menu;
    return menu;
}

QMenu* PickerControl::menu() const { return m_menu; }

void PickerControl::choose(const QString& option) { m_store.set(m_key, option); }

QFont PickerControl::textFont() const { return Look::font(13); }

int PickerControl::faceWidth(const QStringList& texts) {
    const QFontMetricsF fm(Look::font(13));
    double widest = 0;
    for (const QString& text : texts) widest = std::max(widest, fm.horizontalAdvance(text));
    // Adds up left padding, text, gap, chevron and gap: a widest text of 50.3 gives 8 + 50.3 + 6 +
    // 12 + 6 = 82.3, rounded up to 83 so the text is not cut. An empty list gives 32.
    return int(std::ceil(kPadding + widest + kGap + kChevron + kGap));
}

QSize PickerControl::sizeHint() const { return {faceWidth(m_options + QStringList{value()}), kHeight}; }

void PickerControl::paintFace(QPainter& p, const QRect& rect, const QString& value, const Look::ButtonState& state) {
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the 1 px pen on whole pixels, which keeps the straight edges
    // sharp and inside the rect.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Look::white(0.08), 1));
    p.setBrush(Look::white(state.pressed ? 0.2 : state.hovering ? 0.15 : 0.11));
    p.drawRoundedRect(r, 5, 5);
    p.setPen(state.enabled ? Look::primaryText() : Look::tertiaryText());
    const QFont font = Look::font(13);
    p.setFont(font);
    // Subtracts the same amounts that faceWidth() adds. Change both together, or a text measured
    // to fit will be elided.
    const QRectF text(rect.left() + kPadding, rect.top(), rect.width() - kPadding - kGap - kChevron - kGap,
                      rect.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(font).elidedText(value, Qt::ElideRight, text.width()));
    // QRect::right() is one less than left plus width, hence the + 1. In a rect 100 wide starting
    // at 0 the chevron begins at 82, one gap after the text area ends at 76.
    Symbols::draw(p, QStringLiteral("chevron.up.chevron.down"),
                  QRectF(rect.right() + 1 - kGap - kChevron, rect.top(), kChevron, rect.height()), 12,
                  Look::secondaryText());
}

void PickerControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFace(p, rect(), value(), state());
}
