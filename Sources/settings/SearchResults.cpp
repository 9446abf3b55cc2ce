/*
 * Runs the search once, in the constructor, and turns the hits into widgets batch by batch. The
 * number of rows built is also the index of the next hit, so the rows and the title buttons must
 * be appended together, one of each per hit. Scrolling or a change in the scroll range calls
 * fill(), which calls buildMore() when too little lies below the view; the added height changes
 * the range and so leads to the next check.
 */
#include "settings/SearchResults.h"

#include "settings/RowView.h"
#include "settings/SettingsCard.h"
#include "settings/SettingsLook.h"
#include "settings/SettingsState.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/StyledButton.h"
#include "ui/TextBlock.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A pane's title over its hits: small, semibold, secondary; brighter under the pointer.
class PaneTitleButton : public StyledButton {
public:
    PaneTitleButton(const QString& title, QWidget* parent) : StyledButton(parent) {
        setText(title);
        setFont(Look::font(11, QFont::DemiBold));
        // Fixed in both directions, so the clickable area ends with the text instead of spanning
        // the page.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 2, fm.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(hovering() ? Look::primaryText() : Look::secondaryText());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
};

} // namespace

QString SearchResults::headingText(const QString& query) {
    return QStringLiteral("Results for \u201C") + query + QStringLiteral("\u201D");
}

// The store and the state are kept as references and handed to rows built much later, so both must
// outlive this view.
SearchResults::SearchResults(const QString& query, QWidget* parent, Defaults& store, SettingsState* state,
                             const QList<Pane>& table)
    : QWidget(parent), m_query(query), m_results(search(table, query)), m_store(store),
      m_state(state ? *state : SettingsState::shared()) {
    m_page = new QWidget;
    auto* layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(22, 36, 22, 28);
    layout->setSpacing(10);
    m_heading = new TextBlock(headingText(query), 20, QFont::Bold, Look::primaryText(), m_page);
    layout->addWidget(m_heading);
    if (m_results.isEmpty()) {
        m_empty = new TextBlock(kNothing, 13, QFont::Normal, Look::secondaryText(), m_page);
        layout->addWidget(m_empty);
    }
    // Holds a short list at the top. buildMore() relies on this stretch being the last item of the
    // layout.
    layout->addStretch(1);

    m_scroll = islandScrollArea(m_page, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    buildMore(kFirstBatch);
    // Whenever less than a page lies below what is in view, the next hits are built.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { fill(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { fill(); });
}

void SearchResults::buildMore(int count) {
    auto* layout = static_cast<QVBoxLayout*>(m_page->layout());
    // The second condition ends a batch early when the hits run out: 30 hits are built as 12, then
    // 16, then 2. Asking for more after that does nothing.
    for (int n = 0; n < count && m_rows.size() < m_results.size(); ++n) {
        const SearchResult& hit = m_results[m_rows.size()];
        auto* item = new QWidget(m_page);
        auto* itemLayout = new QVBoxLayout(item);
        itemLayout->setContentsMargins(0, 0, 0, 0);
        itemLayout->setSpacing(4);
        auto* button = new PaneTitleButton(hit.pane->title, item);
        // The click handler captures its own copy of the id, so it does not refer to the loop's
        // hit.
        const QString paneID = hit.pane->id;
        connect(button, &QAbstractButton::clicked, this, [this, paneID] { m_state.setPane(paneID); });
        itemLayout->addWidget(button);
        auto* card = new SettingsCard(item);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(0, 0, 0, 0);
        // The tile flag is false for each hit, so a row from a tile section gets the plain look
        // here.
        auto* row = new RowView(*hit.row, false, paneID, card, m_store, &m_state);
        cardLayout->addWidget(row);
        itemLayout->addWidget(card);
        // Before the closing stretch.
        layout->insertWidget(layout->count() - 1, item);
        m_buttons << button;
        m_rows << row;
    }
}

void SearchResults::fill() {
    if (m_rows.size() >= m_results.size()) return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // At least 1, because with a viewport of height 0 and an empty range the test below would be 0
    // < 0 and nothing would be built.
    const int page = std::max(1, m_scroll->viewport()->height());
    // With a maximum of 2000, a value of 1500 and a viewport of 600, 500 is left below, less than
    // a page, so another batch is built.
    if (bar->maximum() - bar->value() < page) buildMore(kBatch);
}
