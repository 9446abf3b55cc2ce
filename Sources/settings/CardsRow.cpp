/*
 * Draws a grid of look cards and keeps the selected one in step with a stored title. The row
 * splits the options into cards, and a click only writes the card's title to the store; the
 * settings watch then calls refresh(), which compares each title with the stored value. Whether
 * any option has a description decides the column count, the swatch height and the text layout for
 * the whole row, so its cards all share one form.
 */
#include "settings/CardsRow.h"

#include "platform/files/SettingsWatch.h"
#include "settings/SettingsLook.h"
#include "settings/Swatch.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// heightForWidth() and paintEvent() both use this gap and the two fonts below; a change to the
// layout in one must be made in the other, or text is cut.
constexpr double kSpacing = 4;
QFont titleFont() { return Look::font(12, QFont::DemiBold); }
QFont descriptionFont() { return Look::font(11); }
} // namespace

LookCard::LookCard(const QString& title, const QString& description, bool described, QWidget* parent)
    : StyledButton(parent), m_title(title), m_description(description), m_described(described) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(title);
}

void LookCard::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

QColor LookCard::borderColor() const { return m_selected ? Look::accent() : Look::white(0.1); }

// The width does not matter, as the title is elided and the description gets two lines however
// long it is. With a title height of 15 and a line spacing of 14, a described card is 56 + 4 + 15
// + 4 + 28 = 107 high, a plain one 46 + 4 + 15 = 65.
int LookCard::heightForWidth(int) const {
    double h = swatchHeight() + kSpacing + QFontMetricsF(titleFont()).height();
    if (m_described) h += kSpacing + 2 * QFontMetricsF(descriptionFont()).lineSpacing();
    return int(std::ceil(h));
}

QSize LookCard::sizeHint() const { return {80, heightForWidth(80)}; }
QSize LookCard::minimumSizeHint() const { return {10, heightForWidth(10)}; }

void LookCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF swatch(0, 0, width(), swatchHeight());
    p.setPen(Qt::NoPen);
    // The title also picks the swatch's fill, so renaming a card can change its look as well as
    // the stored value.
    p.setBrush(Swatch::fill(m_title));
    p.drawRoundedRect(swatch, 10, 10);
    if (m_described) {
        p.setFont(Look::font(13, QFont::DemiBold));
        p.setPen(Look::white(0.7));
        p.drawText(swatch, Qt::AlignCenter, QStringLiteral("Aa"));
    } else {
        Symbols::draw(p, QStringLiteral("cursorarrow"), swatch, 20, Swatch::pointer(m_title));
    }
    // Drawn inside the swatch's edge.
    const double w = borderWidth();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(borderColor(), w));
    // A pen is centred on its path, so the path moves in by half its width: at 2 px it is inset by
    // 1 with radius 9, and the outer edge meets the swatch's radius of 10.
    p.drawRoundedRect(swatch.adjusted(w / 2, w / 2, -w / 2, -w / 2), 10 - w / 2, 10 - w / 2);
    if (isDown()) p.fillRect(swatch, Look::black(0.15));

    const Qt::Alignment align = m_described ? Qt::AlignLeft : Qt::AlignHCenter;
    const QFontMetricsF title(titleFont());
    double y = swatch.bottom() + kSpacing;
    p.setFont(titleFont());
    p.setPen(Look::primaryText());
    const QRectF titleRect(0, y, width(), title.height());
    p.drawText(titleRect, align | Qt::AlignVCenter, title.elidedText(m_title, Qt::ElideRight, width()));
    if (!m_described) return;
    y += title.height() + kSpacing;
    p.setFont(descriptionFont());
    p.setPen(Look::secondaryText());
    const QFontMetricsF fm(descriptionFont());
    // Text past the second line is clipped by this rectangle.
    p.drawText(QRectF(0, y, width(), 2 * fm.lineSpacing()), align | Qt::AlignTop | Qt::TextWordWrap, m_description);
}

// "A|" counts as having no description, "A|x" as having one; a single such option makes the whole
// row described.
bool CardsRow::isDescribed(const QStringList& options) {
    return std::any_of(options.begin(), options.end(), [](const QString& o) {
        const QStringList pieces = o.split(QLatin1Char('|'));
        return pieces.size() >= 2 && !pieces[1].isEmpty();
    });
}

CardsRow::CardsRow(const QString& key, const QStringList& options, const QString& fallback, QWidget* parent,
                   Defaults& store)
    : QWidget(parent), m_key(key), m_fallback(fallback), m_store(store), m_described(isDescribed(options)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    const int cols = columns();
    for (int c = 0; c < cols; ++c) grid->setColumnStretch(c, 1);
    for (const QString& option : options) {
        const QStringList pieces = option.split(QLatin1Char('|'));
        // value() gives an empty string for a missing piece, so "A" makes a card without a
        // description; pieces after the second are ignored.
        auto* card = new LookCard(pieces.value(0), pieces.value(1), m_described, this);
        const int i = int(m_cards.size());
        // Cards fill row by row: with 4 columns, index 5 lands in row 1, column 1.
        grid->addWidget(card, i / cols, i % cols, Qt::AlignTop);
        connect(card, &QAbstractButton::clicked, this, [this, title = card->title()] { m_store.set(m_key, title); });
        m_cards.append(card);
    }
    watchSettings(
        this, {m_key}, [this] { refresh(); }, m_store);
    refresh();
}

QString CardsRow::value() const { return m_store.stringOr(m_key, m_fallback); }

void CardsRow::refresh() {
    const QString v = value();
    // The match is exact, so a stored title that no card carries leaves every card unselected.
    for (LookCard* card : m_cards) card->setSelected(card->title() == v);
}
