/*
 * Shows a small copy of the home tab's grid and edits the card order in "home.cards". The order
 * lives in the settings store, while the selection lives only in this widget. Moving or removing a
 * card writes the whole list back, and the settings watch answers with refresh(), which reads the
 * store again and updates tiles, labels and buttons. A press changes only the selection, so it
 * calls refresh() itself.
 */
#include "settings/HomePreview.h"

#include "core/HomeCardCatalog.h"
#include "core/HomeLayout.h"
#include "platform/files/SettingsWatch.h"
#include "settings/AddCardButton.h"
#include "settings/SettingsLook.h"
#include "ui/HomeGrid.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kCards = QStringLiteral("home.cards");
const QString kWidth = QStringLiteral("home.cardWidth");
const QString kHeight = QStringLiteral("home.cardHeight");

// Null for an id the catalogue lacks. A stored list may hold such an id, so callers have to test
// the result.
const HomeCardEntry* entry(const QString& id) {
    for (const HomeCardEntry& e : homeCardCatalog())
        if (e.id == id) return &e;
    return nullptr;
}

} // namespace

PreviewTile::PreviewTile(const QString& id, bool selected, QWidget* parent)
    : StyledButton(parent), m_id(id), m_selected(selected) {
    const HomeCardEntry* e = entry(id);
    m_icon = e ? e->icon : QStringLiteral("square");
    m_title = e ? e->title : id;
    setAccessibleName(m_title);
}

void PreviewTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px border wholly inside the widget and on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(Look::white(m_selected ? 0.15 : 0.06));
    p.setPen(QPen(m_selected ? Look::accent() : Look::white(0.1), 1));
    p.drawRoundedRect(r, 8, 8);
    const QFont font = Look::font(11, QFont::Medium);
    const QFontMetricsF fm(font);
    const double symbol = 16, gap = 4;
    // Centres symbol, gap and title as one block. With a height of 80 and a text height of 14, top
    // is (80 - 16 - 4 - 14) / 2 = 23, and the title starts at 43.
    const double top = (height() - symbol - gap - fm.height()) / 2;
    Symbols::draw(p, m_icon, QRectF(0, top, width(), symbol), 15, Look::primaryText());
    p.setFont(font);
    p.setPen(Look::primaryText());
    p.drawText(QRectF(2, top + symbol + gap, width() - 4, fm.height()), Qt::AlignCenter,
               fm.elidedText(m_title, Qt::ElideRight, width() - 4));
}

QString HomePreview::panelSize(int count, double cardWidth, double cardHeight) {
    const HomeLayout grid{count};
    const int cols = grid.columns(), rows = grid.rows();
    // There is one gap of 14 fewer than there are columns or rows. For 3 columns and 2 rows of 260
    // × 152 cards the width is 780 + 28 + 64 = 872 and the height 304 + 14 + 86 + 22 = 426.
    // Fractions are cut off, not rounded.
    const auto w = qint64(cardWidth * cols + (cols - 1) * 14 + 64);
    const auto h = qint64(cardHeight * rows + (rows - 1) * 14 + 86 + 22);
    return QStringLiteral("Panel size %1 × %2 pt").arg(w).arg(h);
}

HomePreview::HomePreview(QWidget* parent, Defaults& store) : QWidget(parent), m_store(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    m_grid = new HomeGrid(
        6,
        [this](const QString& id, QSizeF, QWidget* parent) {
            // A tile's highlight is fixed when it is made, from the selection at that moment;
            // PreviewTile has no setter for it.
            auto* tile = new PreviewTile(id, m_selected == id, parent);
            connect(tile, &QAbstractButton::clicked, this, [this, id] { press(id); });
            return tile;
        },
        this);
    m_grid->setFixedHeight(kGridHeight);
    column->addWidget(m_grid);

    const auto line = [this, column] {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        column->addLayout(row);
        return row;
    };
    const auto text = [this] { return SettingsLook::label(QString(), 11, QFont::Normal, Look::secondaryText(), this); };
    QHBoxLayout* info = line();
    m_slots = text();
    m_size = text();
    info->addWidget(m_slots);
    info->addStretch(1);
    info->addWidget(m_size);

    QHBoxLayout* selection = line();
    m_selection = text();
    m_earlier = new IslandButton(QStringLiteral("Move Earlier"), this);
    m_later = new IslandButton(QStringLiteral("Move Later"), this);
    m_remove = new IslandButton(QStringLiteral("Remove"), this);
    selection->addWidget(m_selection);
    selection->addStretch(1);
    for (IslandButton* b : {m_earlier, m_later, m_remove}) selection->addWidget(b);
    connect(m_earlier, &QAbstractButton::clicked, this, &HomePreview::moveEarlier);
    connect(m_later, &QAbstractButton::clicked, this, &HomePreview::moveLater);
    connect(m_remove, &QAbstractButton::clicked, this, &HomePreview::remove);

    watchSettings(
        this, {kCards, kWidth, kHeight, QStringLiteral("home.columns")}, [this] { refresh(); }, m_store);
    refresh();
}

QStringList HomePreview::ids() const { return AddCardButton::cards(m_store); }

void HomePreview::press(const QString& id) {
    if (m_selected == id)
        m_selected.reset();
    else
        m_selected = id;
    refresh();
}

// The ids are joined into one text, such as "a,b,c", so an id must not contain a comma.
void HomePreview::store(const QStringList& ids) { m_store.set(kCards, ids.join(QLatin1Char(','))); }

void HomePreview::moveEarlier() {
    QStringList list = ids();
    const qsizetype i = m_selected ? list.indexOf(*m_selected) : -1;
    // Covers three cases: nothing selected, a selected card no longer in the list (both -1), and
    // the first card (0).
    if (i <= 0) return;
    // With a, b, c and b selected the list becomes b, a, c. The selection goes by id, not
    // position, so it stays on the moved card and the next press carries it on.
    list.swapItemsAt(i, i - 1);
    store(list);
}

void HomePreview::moveLater() {
    QStringList list = ids();
    const qsizetype i = m_selected ? list.indexOf(*m_selected) : -1;
    if (i < 0 || i >= list.size() - 1) return;
    list.swapItemsAt(i, i + 1);
    store(list);
}

void HomePreview::remove() {
    if (!m_selected) return;
    QStringList list = ids();
    list.removeAll(*m_selected);
    // Cleared before the write, so a refresh set off by the write does not look for a card that is
    // gone.
    m_selected.reset();
    store(list);
    // The cleared selection has to show even if the stored list did not change, as when the card
    // had already left it.
    refresh();
}

void HomePreview::refresh() {
    const QStringList list = ids();
    m_grid->setIDs(list);
    m_slots->setText(QStringLiteral("%1 of 12 slots used").arg(list.size()));
    // The fallback sizes stand in only for a missing key; a stored 0 is used as it is.
    const double w = m_store.contains(kWidth) ? m_store.doubleValue(kWidth) : 260;
    const double h = m_store.contains(kHeight) ? m_store.doubleValue(kHeight) : 152;
    m_size->setText(panelSize(int(list.size()), w, h));
    if (m_selected) {
        const HomeCardEntry* e = entry(*m_selected);
        m_selection->setText(QStringLiteral("Selected: ") + (e ? e->title : QString()));
    } else {
        m_selection->setText(QStringLiteral("Select a card to move or remove it"));
    }
    // Another writer may have taken the selected card out of the list; i is then -1 and the
    // buttons hide as they do with no selection.
    const qsizetype i = m_selected ? list.indexOf(*m_selected) : -1;
    for (IslandButton* b : {m_earlier, m_later, m_remove}) b->setVisible(i >= 0);
    // Of three cards, the first can only move later and the last only earlier; a single card can
    // do neither.
    m_earlier->setEnabled(i > 0);
    m_later->setEnabled(i >= 0 && i < list.size() - 1);
}
