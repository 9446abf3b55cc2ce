#include "settings/PickerControl.h"

#include "platform/SettingsWatch.h"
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
            updateGeometry();
            update();
        },
        m_store);
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildMenu();
        menu->popup(mapToGlobal(QPoint(0, height() + 2)));
    });
}

QString PickerControl::value() const { return m_store.string(m_key).value_or(m_fallback); }

QMenu* PickerControl::buildMenu() {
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

QSize PickerControl::sizeHint() const {
    const QFontMetricsF fm(textFont());
    double widest = fm.horizontalAdvance(value());
    for (const QString& option : m_options) widest = std::max(widest, fm.horizontalAdvance(option));
    return {int(std::ceil(kPadding + widest + kGap + kChevron + kGap)), kHeight};
}

void PickerControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Look::white(0.08), 1));
    p.setBrush(Look::white(isDown() ? 0.2 : hovering() ? 0.15 : 0.11));
    p.drawRoundedRect(r, 5, 5);
    p.setPen(isEnabled() ? Look::primaryText() : Look::tertiaryText());
    p.setFont(textFont());
    const QRectF text(kPadding, 0, width() - kPadding - kGap - kChevron - kGap, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(textFont()).elidedText(value(), Qt::ElideRight, text.width()));
    Symbols::draw(p, QStringLiteral("chevron.up.chevron.down"),
                  QRectF(width() - kGap - kChevron, 0, kChevron, height()), 12, Look::secondaryText());
}
