/*
 * Builds six tool tiles from one table and places them row by row in the card's grid. Each tile
 * paints itself and runs its callback on a click. The tiles are also kept in table order, which
 * tiles() hands out and tile() searches by visible title.
 */
#include "home/QuickActionsCard.h"

#include "ui/Look.h"
#include "ui/StyledButton.h"
#include "ui/Symbols.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// One tool: its symbol over its title at 9 px on a faint rounded plate as wide as its column.
class ActionTile : public StyledButton {
public:
    ActionTile(const QString& symbol, const QString& title, QWidget* parent) : StyledButton(parent), m_symbol(symbol) {
        setText(title);
        setAccessibleName(title);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setMinimumHeight(QuickActionsCard::kTileHeight);
    }
    QString symbol() const { return m_symbol; }
    // 15 + 3 + 11 + 8 = 37, so the preferred height is 3 px more than the 34 px minimum.
    QSize sizeHint() const override { return {40, std::max(QuickActionsCard::kTileHeight, kSymbol + kGap + 11 + 8)}; }
    QSize minimumSizeHint() const override { return {24, QuickActionsCard::kTileHeight}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(plate, Look::white(hovering() ? 0.1 : 0.06));
        const QColor ink = isDown() ? Look::white(0.6) : QColor(Qt::white);
        const QFont font = Look::sized(this->font(), 9, QFont::Normal);
        const double textHeight = QFontMetricsF(font).height();
        // Centres symbol, gap and title as one block: at a height of 34 with a 12 px line, top is
        // (34 - 15 - 3 - 12) / 2 = 2.
        const double top = (height() - kSymbol - kGap - textHeight) / 2;
        Symbols::draw(p, m_symbol, QRectF(0, top, width(), kSymbol), 13, ink);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(2, top + kSymbol + kGap, width() - 4, textHeight), Qt::AlignCenter | Qt::TextSingleLine,
                   text());
    }

private:
    static constexpr int kSymbol = 15;
    static constexpr int kGap = 3;
    QString m_symbol;
};

} // namespace

QuickActionsCard::QuickActionsCard(Actions actions, QWidget* parent)
    : Card(QStringLiteral("Quick Actions"), QStringLiteral("bolt.fill"), {}, Content::Top, parent) {
    const struct {
        const char* symbol;
        const char* title;
        std::function<void()> run;
    } table[] = {
        {"camera.viewfinder", "Shot", std::move(actions.shot)},
        {"record.circle", "Record", std::move(actions.record)},
        {"eyedropper", "Color", std::move(actions.color)},
        {"cup.and.saucer.fill", "Awake", std::move(actions.awake)},
        {"lock.fill", "Lock", std::move(actions.lock)},
        {"brain.head.profile", "Focus", std::move(actions.focus)},
    };
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int i = 0;
    for (const auto& t : table) {
        auto* tile = new ActionTile(QString::fromLatin1(t.symbol), QString::fromLatin1(t.title), this);
        // A tile with an empty callback is still shown but left unconnected. The handler keeps its
        // own copy of the callback, because the table is gone once the constructor returns.
        if (t.run) connect(tile, &QAbstractButton::clicked, this, [run = t.run] { run(); });
        // The running index fills the rows from the left: Lock, at index 4, lands in row 4 / 3 = 1
        // and column 4 % 3 = 1.
        grid->addWidget(tile, i / kColumns, i % kColumns);
        m_tiles << tile;
        ++i;
    }
    for (int c = 0; c < kColumns; ++c) grid->setColumnStretch(c, 1);
    content()->addLayout(grid);
}

// Compares the whole title with its case: "Shot" finds the first tile, "shot" finds none and gives
// null.
QAbstractButton* QuickActionsCard::tile(const QString& title) const {
    for (QAbstractButton* b : m_tiles)
        if (b->text() == title) return b;
    return nullptr;
}
