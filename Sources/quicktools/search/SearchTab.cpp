/*
 * Lays out a search field, a grid of engine chips and a row of recent queries, and passes what is
 * entered or clicked to Engines. A chip click only stores the selection; the changed signal of
 * Engines then leads to rebuild, which makes the chips and recent buttons anew. A chip therefore
 * keeps the selected state it was constructed with.
 */
#include "quicktools/search/SearchTab.h"

#include "quicktools/QuickBox.h"
#include "quicktools/search/Engines.h"
#include "ui/Look.h"
#include "ui/QuietButton.h"
#include "ui/SymbolView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kColumns = 5;
constexpr int kChipPadding = 6;
} // namespace

EngineChip::EngineChip(const QString& name, bool selected, QWidget* parent)
    : StyledButton(parent), m_selected(selected) {
    setText(name);
    setFont(Look::font(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor EngineChip::fill() const {
    return m_selected ? Look::withOpacity(Look::named(NamedColor::Blue), 0.35) : Look::white(0.06);
}

QSize EngineChip::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 2 * kChipPadding, fm.height() + 2 * kChipPadding};
}

// A width of 10 lets the columns shrink below the length of the names; paintEvent shortens what
// does not fit.
QSize EngineChip::minimumSizeHint() const { return {10, sizeHint().height()}; }

void EngineChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF r = QRectF(rect());
    // A radius of half the height makes the ends full half circles.
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, fill());
    if (hovering()) p.fillPath(capsule, Look::white(0.05));
    p.setFont(font());
    p.setPen(isDown() ? Look::secondaryText() : Look::primaryText());
    // Leaves 2 pixels on each side, less than the padding in sizeHint, so a squeezed chip still
    // shows as much of its name as it can.
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width() - 4);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

QString SearchTab::placeholder(const QString& engine) {
    return QStringLiteral("Search ") + engine + QStringLiteral(" — or \"gh lumbra\" for GitHub");
}

SearchTab::SearchTab(QWidget* parent) : SearchTab(Engines::shared(), parent) {}

SearchTab::SearchTab(Engines& engines, QWidget* parent) : QWidget(parent), m_engines(engines) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* box = new QuickBox(12, 12, Look::white(0.07), this);
    box->row()->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 15, Look::secondaryText(), {18, 18}, box));
    m_field = new QLineEdit(box);
    styleQuickField(m_field, Look::font(15));
    box->row()->addWidget(m_field, 1);
    column->addWidget(box);

    m_gridHost = new QWidget(this);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    column->addWidget(m_gridHost);

    m_recentHost = new QWidget(this);
    m_recents = new QHBoxLayout(m_recentHost);
    m_recents->setContentsMargins(0, 0, 0, 0);
    m_recents->setSpacing(10);
    column->addWidget(m_recentHost);
    column->addStretch(1);

    connect(m_field, &QLineEdit::returnPressed, this, &SearchTab::submit);
    connect(&m_engines, &Engines::changed, this, &SearchTab::rebuild);
    rebuild();
}

void SearchTab::submit() {
    const QString query = m_field->text();
    // Cleared before the search, which may close the panel, and also when the text gives nothing
    // to open.
    m_field->clear();
    m_engines.search(query);
}

void SearchTab::rebuild() {
    const QString selected = m_engines.selected();
    m_field->setPlaceholderText(placeholder(selected));

    // Rebuilt later, never inside a chip's own click.
    while (QLayoutItem* item = m_grid->takeAt(0)) delete item;
    while (QLayoutItem* item = m_recents->takeAt(0)) delete item;
    for (EngineChip* chip : std::as_const(m_chips)) {
        // Hidden at once, because a chip stays a child of the host until it is deleted and would
        // show among the new ones.
        chip->hide();
        // A click can lead here through the changed signal while the button is still handling it,
        // so deletion waits for the event loop.
        chip->deleteLater();
    }
    for (StyledButton* b : std::as_const(m_recentButtons)) {
        b->hide();
        b->deleteLater();
    }
    m_chips.clear();
    m_recentButtons.clear();

    const QList<Engine> engines = m_engines.all();
    for (qsizetype i = 0; i < engines.size(); ++i) {
        const QString name = engines[i].name;
        auto* chip = new EngineChip(name, name == selected, m_gridHost);
        // The name is captured by value, since the local list is gone when the click comes.
        connect(chip, &QAbstractButton::clicked, this, [this, name] { m_engines.setSelected(name); });
        m_chips << chip;
        // Fills row by row: index 7 lands in row 1, column 2.
        m_grid->addWidget(chip, int(i / kColumns), int(i % kColumns));
    }
    for (int c = 0; c < kColumns; ++c) m_grid->setColumnStretch(c, 1);

    for (const QString& query : m_engines.recents()) {
        auto* button = new QuietButton(query, m_recentHost);
        button->setFont(Look::font(11));
        // Recorded queries lack the keyword: "gh qt" is kept as "qt", and a click searches for it
        // with the engine selected at that time.
        connect(button, &QAbstractButton::clicked, this, [this, query] { m_engines.search(query); });
        m_recentButtons << button;
        m_recents->addWidget(button);
    }
    // The old stretch went with the items taken out above, so each rebuild adds one again.
    m_recents->addStretch(1);
}
