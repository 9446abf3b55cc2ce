/*
 * Builds a section as a card of rows, with a title above it or a fold header inside it. Two
 * mechanisms then act on the finished widgets. A fold goes from setCollapsed() through the timer
 * to frame() and applyFold(), which limits the height of the container holding the rows until the
 * spring settles. Store changes go to applyConditions(), which hides single rows inside that
 * container, or the whole section, and leaves the container's own visibility to the fold.
 */
#include "settings/SectionView.h"

#include "settings/RowConditions.h"
#include "settings/RowView.h"
#include "settings/SettingsCard.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/StyledButton.h"
#include "ui/SymbolView.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The fold header: the title, then the chevron at the far end; all of it takes the click.
class FoldHeader : public StyledButton {
public:
    FoldHeader(const QString& title, SymbolView* chevron, QWidget* parent) : StyledButton(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(SettingsLook::label(title, 13, QFont::DemiBold, Look::primaryText(), this), 1);
        chevron->setParent(this);
        layout->addWidget(chevron, 0, Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The size comes from the layout, since a button's own hint knows nothing of the title and
    // chevron placed inside it.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // Draws nothing: the label and the chevron are child widgets and paint themselves.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

Animation SectionView::foldAnimation() {
    Animation a;
    a.kind = Animation::Kind::Spring;
    a.response = 0.5;
    a.dampingFraction = 0.85;
    a.blendDuration = 0;
    return a;
}

SectionView::SectionView(const Section& section, const QString& paneID, QWidget* parent, Defaults& store,
                         SettingsState* state)
    : QWidget(parent), m_section(section), m_store(store) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const bool titled = m_section.title.has_value();
    // Folding needs a title to click on, so a collapsible section without one gets no fold header.
    const bool folds = m_section.collapsible && titled;
    if (titled && !m_section.collapsible) {
        m_outerTitle = new TextBlock(*m_section.title, 12, QFont::DemiBold, Look::secondaryText(), this);
        m_outerTitle->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(m_outerTitle);
    }

    m_card = new SettingsCard(this);
    layout->addWidget(m_card);
    auto* cardLayout = new QVBoxLayout(m_card);
    const bool tiles = m_section.tiles;
    const int spacing = tiles ? kTileSpacing : 0;
    cardLayout->setSpacing(spacing);
    cardLayout->setContentsMargins(tiles ? QMargins(kTileInset, kTileInset, kTileInset, kTileInset) : QMargins());
    if (folds) {
        m_chevron = new SymbolView(QStringLiteral("chevron.down"), 13, Look::secondaryText(), QSize(14, 16));
        auto* header = new FoldHeader(*m_section.title, m_chevron, m_card);
        m_header = header;
        cardLayout->addWidget(header);
        connect(header, &QAbstractButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
        if (!tiles) {
            m_headerDivider = new SettingsDivider(Qt::Horizontal, 12, m_card);
            cardLayout->addWidget(m_headerDivider);
        }
    }

    m_rows = new QWidget(m_card);
    auto* rowsLayout = new QVBoxLayout(m_rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(spacing);
    bool first = true;
    for (const Row& row : m_section.rows) {
        auto* view = new RowView(row, tiles, paneID, nullptr, store, state);
        m_rowViews << view;
        if (view->showsNothing()) {
            // A live row without a view takes no room, and no divider stands for it.
            view->setParent(m_rows);
            view->hide();
            continue;
        }
        QWidget* shown = view;
        QWidget* above = nullptr;
        if (tiles) {
            auto* tile = new SettingsCard(m_rows);
            auto* tileLayout = new QVBoxLayout(tile);
            tileLayout->setContentsMargins(0, 0, 0, 0);
            view->setParent(tile);
            tileLayout->addWidget(view);
            rowsLayout->addWidget(tile);
            shown = tile;
        } else {
            if (!first) {
                const int inset =
                    row.icon.isEmpty() ? SettingsLook::kDividerWithoutIcon : SettingsLook::kDividerWithIcon;
                auto* divider = new SettingsDivider(Qt::Horizontal, inset, m_rows);
                m_dividers << divider;
                rowsLayout->addWidget(divider);
                // A divider belongs to the row below it and is hidden with that row: when B of A,
                // B, C is hidden, the divider above C stays and separates A from C.
                above = divider;
            }
            view->setParent(m_rows);
            rowsLayout->addWidget(view);
        }
        // The pointer goes to the row held by the view, so it is valid for as long as the view
        // lives.
        if (RowConditions::hiddenWhen(row)) m_conditional.append({&view->row(), shown, above});
        first = false;
    }
    cardLayout->addWidget(m_rows);
    if (!m_conditional.isEmpty()) {
        connect(&m_store, &Defaults::changed, this, [this](const QString& key) {
            for (const Conditional& c : m_conditional)
                if (RowConditions::hiddenWhen(*c.row)->key == key) return applyConditions();
        });
        applyConditions();
    }

    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SectionView::frame);
}

void SectionView::applyConditions() {
    for (const Conditional& c : m_conditional) {
        const bool hide = RowConditions::hidden(*c.row, m_store);
        c.shown->setHidden(hide);
        if (c.divider) c.divider->setHidden(hide);
    }
    // Asks the rules and not the widgets: isVisible() is false for every row while the section is
    // hidden, so the section could never come back. Rows without a rule count as shown.
    bool any = false;
    for (RowView* view : m_rowViews)
        if (!view->showsNothing() && !RowConditions::hidden(view->row(), m_store)) any = true;
    setHidden(!any);
}

int SectionView::rowsHeight() const {
    // Wrapping texts make the height depend on the width. The card's inner width stands in while
    // the container has none, and the size hint is the last resort.
    const int width = m_rows->width() > 0 ? m_rows->width() : m_card->contentsRect().width();
    if (m_rows->hasHeightForWidth() && width > 0) return m_rows->heightForWidth(width);
    return m_rows->sizeHint().height();
}

void SectionView::setCollapsed(bool collapsed) {
    if (!m_header || collapsed == m_collapsed) return;
    m_collapsed = collapsed;
    // The limit of 0 must be set before show(), or the rows would appear at full height before the
    // opening starts.
    if (m_rows->isHidden() && !collapsed) {
        m_rows->setMaximumHeight(0);
        m_rows->show();
    }
    // The divider appears as soon as opening starts, but when folding it goes only at the end, in
    // applyFold().
    if (m_headerDivider && !collapsed) m_headerDivider->show();
    // Measured at each fold, as the width and the rows shown may have changed since the last one.
    m_foldHeight = rowsHeight();
    m_open.setTarget(collapsed ? 0 : 1, foldAnimation());
    applyFold();
    if (!m_open.settled()) {
        m_sinceFrame.start();
        m_timer.start();
    }
}

void SectionView::frame() {
    // Elapsed time in seconds, capped: after a stall of 800 ms the spring moves on by 0.1 s
    // instead of jumping.
    const double dt = std::min(0.1, m_sinceFrame.restart() / 1000.0);
    m_open.step(dt);
    applyFold();
}

void SectionView::applyFold() {
    const double open = m_open.value();
    // Points down when open and turns to -90 degrees when folded; at 0.25 it stands at -67.5. The
    // clamp keeps a spring overshoot from turning it further.
    if (m_chevron) m_chevron->setRotation(-90 * (1 - std::clamp(open, 0.0, 1.0)));
    if (!m_open.settled()) {
        // With a fold height of 200, a value of 0.5 limits the rows to 100. A value below 0 is
        // raised to 0, since a maximum height cannot be negative.
        m_rows->setMaximumHeight(std::max(0, int(std::lround(m_foldHeight * std::max(0.0, open)))));
        return;
    }
    m_timer.stop();
    // At rest the limit is lifted, so open rows can grow when their texts wrap anew; the folded
    // state is kept by hiding the container instead.
    m_rows->setMaximumHeight(QWIDGETSIZE_MAX);
    m_rows->setVisible(!m_collapsed);
    if (m_headerDivider) m_headerDivider->setVisible(!m_collapsed);
}
