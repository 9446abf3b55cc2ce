/*
 * Builds a card from an optional clickable header row and a layout the caller fills. The header is
 * a private widget that draws its own symbol, title and chevron and runs the action; the card
 * keeps a copy of the action to report that it has one. Symbol changes go through the card to the
 * header, while the title stays as constructed. The background goes through a paint cache, so its
 * drawing code must depend on nothing but the card's size.
 */
#include "ui/Card.h"

#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The header row: symbol and title at 12 px semibold, a chevron at the far end when there is an
// action. A press and release inside runs the action once.
class CardHeader : public QWidget {
public:
    CardHeader(QString title, QString icon, std::function<void()> action, QWidget* parent)
        : QWidget(parent), m_title(std::move(title)), m_icon(std::move(icon)), m_action(std::move(action)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(kHeight);
    }
    QSize sizeHint() const override {
        const QFontMetricsF fm(titleFont());
        // The chevron takes 8 px of gap and its own 10 px, and only when there is an action;
        // paintEvent sets aside the same 18 px.
        return {int(std::ceil(kSymbol + kGap + fm.horizontalAdvance(m_title) + (m_action ? 8 + kChevron : 0))),
                kHeight};
    }
    // Leaves the title out, so a narrow card can squeeze the row and paintEvent shortens the text
    // instead.
    QSize minimumSizeHint() const override { return {kSymbol + kGap, kHeight}; }
    void setIcon(const QString& icon) {
        m_icon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::draw(p, m_icon, QRectF(0, 0, kSymbol, height()), 13, Qt::white);
        const double right = m_action ? width() - kChevron - 8 : width();
        const QFont font = titleFont();
        p.setFont(font);
        p.setPen(Qt::white);
        const QRectF text(kSymbol + kGap, 0, std::max(0.0, right - kSymbol - kGap), height());
        // Cut again only when the room or the font changed.
        if (m_cutFor != std::pair(text.width(), font)) {
            // The title is not part of this key because nothing changes it after construction; a
            // setter for it would have to reset the key. The starting width of -1 matches no real
            // width, so the first paint always cuts.
            m_cutFor = {text.width(), font};
            m_cut = QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, text.width());
        }
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_cut);
        if (m_action)
            Symbols::draw(p, QStringLiteral("chevron.right"), QRectF(width() - kChevron, 0, kChevron, height()), 11,
                          Look::secondaryText());
    }
    // Not passing the event on keeps it accepted, so the release comes to this widget and the
    // press does not reach the parent.
    void mousePressEvent(QMouseEvent* e) override { m_pressed = e->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The exchange clears the mark on any release, so one press runs the action at most once.
        // Letting go outside the row cancels the click.
        const bool click = std::exchange(m_pressed, false) && e->button() == Qt::LeftButton &&
                           rect().contains(e->position().toPoint());
        if (click && m_action) m_action();
    }

private:
    QFont titleFont() const { return Look::sized(font(), 12, QFont::DemiBold); }
    static constexpr int kHeight = 16;
    static constexpr int kSymbol = 15;
    static constexpr int kGap = 5;
    static constexpr int kChevron = 10;
    QString m_title, m_icon;
    std::function<void()> m_action;
    bool m_pressed = false;
    std::pair<double, QFont> m_cutFor{-1, QFont()};
    QString m_cut;
};

} // namespace

Card::Card(std::optional<QString> title, std::optional<QString> icon, std::function<void()> action, Content content,
           QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_icon(std::move(icon)), m_action(std::move(action)),
      m_content(new QVBoxLayout) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    // Without a title there is no header, and so nothing here that runs the action.
    if (m_title) {
        // The parameter named icon hides the method and has already been moved from, so `this->`
        // is needed to get the stored symbol or its default.
        m_header = new CardHeader(*m_title, this->icon(), m_action, this);
        layout->addWidget(m_header);
    }
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(6);
    if (content == Content::Fill) {
        // With a stretch of 1 the content takes all height left under the header; in the other
        // branch an empty stretch below takes it and holds the content at the top.
        layout->addLayout(m_content, 1);
    } else {
        layout->addLayout(m_content);
        layout->addStretch(1);
    }
}

void Card::setIcon(const QString& icon) {
    m_icon = icon;
    // The cast holds because m_header is only ever given a CardHeader, a type known to this file
    // alone.
    if (m_header) static_cast<CardHeader*>(m_header)->setIcon(this->icon());
}

QRect Card::headerRect() const { return m_header ? m_header->geometry() : QRect(); }

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The same for every frame of a card of this size: painted once, then only copied.
    m_background.draw(p, rect(), 0, [this](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        QPainterPath shape;
        shape.addRoundedRect(r, kRadius, kRadius);
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, Look::white(0.085));
        fill.setColorAt(1, Look::white(0.05));
        q.fillPath(shape, fill);
        // Stroked inside the edge: half a pixel in.
        q.setPen(QPen(Look::white(0.06), 1));
        q.setBrush(Qt::NoBrush);
        // A 1 px pen is centred on its path, so the inset keeps the whole line within the card.
        // The radius shrinks by the same half pixel, 18 to 17.5, to keep the corners parallel to
        // the fill.
        q.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
    });
}
