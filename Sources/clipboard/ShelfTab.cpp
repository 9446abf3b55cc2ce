/*
 * Shows the shelf as a row of tiles or as one large browse button, with a tile beside it for
 * sending to a phone. Drops, buttons and tile menus only call the Shelf or the PhoneSender; the
 * tab never edits its tiles directly. Each filesChanged from the shelf leads to rebuild, which
 * makes the tiles anew from the current list and picks the page. Both objects are held by
 * reference and must outlive the widgets.
 */
#include "clipboard/ShelfTab.h"

#include "clipboard/PhoneSender.h"
#include "clipboard/Shelf.h"
#include "ui/FileTile.h"
#include "ui/Look.h"
#include "ui/QuietButton.h"
#include "ui/Symbols.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The empty shelf's one button: a tray symbol over two lines, filling the whole zone.
class EmptyDropButton : public StyledButton {
public:
    explicit EmptyDropButton(QWidget* parent) : StyledButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isDown() ? 0.7 : 1);
        // Height of the symbol, the two lines and the gaps, 67 in all, used to centre them as one
        // block. In a button 107 high the symbol starts at 20, the title at 52 and the hint at 74,
        // leaving 20 below.
        const double block = 26 + 6 + 16 + 6 + 13;
        double y = (height() - block) / 2;
        Symbols::draw(p, "tray.and.arrow.down", QRectF(0, y, width(), 26), 22,
                      hovering() ? Look::primaryText() : Look::white(0.85));
        y += 26 + 6;
        p.setPen(Look::primaryText());
        p.setFont(Look::font(12, QFont::DemiBold));
        p.drawText(QRectF(0, y, width(), 16), Qt::AlignCenter, "Drop files here to stage them");
        y += 16 + 6;
        p.setPen(Look::secondaryText());
        p.setFont(Look::font(10));
        p.drawText(QRectF(0, y, width(), 13), Qt::AlignCenter, "or click to browse");
    }
};

} // namespace

// Widgets refuse drops until told otherwise. PhoneTile sets this again after the base constructor,
// so its own answer is the one that counts.
FileDropTarget::FileDropTarget(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }

void FileDropTarget::dragEnterEvent(QDragEnterEvent* event) {
    // Left unaccepted, the drag brings no drop here. Any URL passes at this point, web addresses
    // included; they are sorted out on the drop, so `dropped` may get an empty list.
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    m_over = true;
    update();
}

void FileDropTarget::dragLeaveEvent(QDragLeaveEvent*) {
    m_over = false;
    update();
}

void FileDropTarget::dropEvent(QDropEvent* event) {
    // A drop is not followed by a leave event, so without this the highlight would stay on.
    m_over = false;
    update();
    event->acceptProposedAction();
    dropped(Shelf::urls(event->mimeData()));
}

ShelfDropZone::ShelfDropZone(Shelf& shelf, QWidget* parent) : FileDropTarget(parent), m_shelf(shelf) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ShelfDropZone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Look::white(over() ? 0.6 : 0.25), 1);
    pen.setDashPattern({5, 4});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A line one pixel wide is centred on its path, so the half-pixel inset puts it fully inside
    // the widget: at a width of 200 the path runs from 0.5 to 199.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void ShelfDropZone::dropped(const QList<QUrl>& urls) { m_shelf.add(urls); }

// Availability is asked only here, so the tile stays enabled or disabled as it was built. While
// disabled it also takes no drops, and its tooltip gives the reason.
PhoneTile::PhoneTile(Shelf& shelf, PhoneSender& sender, QWidget* parent)
    : FileDropTarget(parent), m_shelf(shelf), m_sender(sender) {
    setFixedSize(sizeHint());
    setAcceptDrops(sender.available());
    setEnabled(sender.available());
    setCursor(Qt::PointingHandCursor);
    setToolTip(
        sender.available()
            ? QStringLiteral("Drop files to send them to your phone with KDE Connect, or click to send the shelf")
            : sender.unavailableText());
    setAccessibleName(kLabel);
}

QSize PhoneTile::sizeHint() const {
    // The label is wider than the 72-point box; the tile takes its width.
    const int label = int(std::ceil(QFontMetricsF(Look::font(11, QFont::Medium)).horizontalAdvance(kLabel))) + 2;
    // The height is the box, a gap of 6 and a label line of 14, together 92; paintEvent uses the
    // same numbers, so change both together. A label 80.2 wide is rounded up to 81 and gets 2
    // spare, making the tile 83 wide.
    return {std::max(72, label), 72 + 6 + 14};
}

void PhoneTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.45); // shown, but plainly not working here
    const QColor blue = Look::named(NamedColor::Blue);
    // Centred, since the label may make the tile wider than the box: at a width of 83 the box
    // starts at 5.5.
    const QRectF box((width() - 72) / 2.0, 0, 72, 72);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::withOpacity(blue, over() ? 0.3 : 0.12));
    p.drawRoundedRect(box, 14, 14);
    Symbols::draw(p, "antenna.radiowaves.left.and.right", box, 26, blue);
    p.setPen(Look::secondaryText());
    p.setFont(Look::font(11, QFont::Medium));
    p.drawText(QRectF(0, 78, width(), 14), Qt::AlignCenter, kLabel);
}

void PhoneTile::mouseReleaseEvent(QMouseEvent* event) {
    // Acting on release lets the user back out by moving off the tile before letting go.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // An empty shelf does nothing at all.
    if (!m_shelf.files().isEmpty()) m_sender.send(m_shelf.files(), this);
}

// Files dropped here are sent, not shelved.
void PhoneTile::dropped(const QList<QUrl>& urls) { m_sender.send(urls, this); }

ShelfTab::ShelfTab(QWidget* parent) : ShelfTab(Shelf::shared(), PhoneSender::shared(), parent) {}

ShelfTab::ShelfTab(Shelf& shelf, QWidget* parent) : ShelfTab(shelf, PhoneSender::shared(), parent) {}

// The pages, the stack and the tile row must all exist before the closing call to rebuild, which
// fills and switches them.
ShelfTab::ShelfTab(Shelf& shelf, PhoneSender& sender, QWidget* parent)
    : QWidget(parent), m_shelf(shelf), m_sender(sender) {
    m_browse = [] {
        // No parent: the dialog runs its own event loop, in which the panel may close and take
        // this tab with it; a child dialog would go with the tab while it still runs.
        QFileDialog dialog(nullptr, "Add to Shelf");
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() != QDialog::Accepted) return QList<QUrl>{};
        return dialog.selectedUrls();
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_zone = new ShelfDropZone(shelf, this);
    // The stretch gives the zone all the width that the fixed-size phone tile leaves.
    row->addWidget(m_zone, 1);
    m_phone = new PhoneTile(shelf, sender, this);
    row->addWidget(m_phone, 0, Qt::AlignVCenter);

    auto* zoneLayout = new QVBoxLayout(m_zone);
    zoneLayout->setContentsMargins(1, 1, 1, 1); // the outline stays uncovered
    m_stack = new QStackedWidget(m_zone);
    zoneLayout->addWidget(m_stack);

    auto* empty = new EmptyDropButton(m_stack);
    m_emptyPage = empty;
    connect(empty, &QAbstractButton::clicked, this, &ShelfTab::browse);
    m_stack->addWidget(m_emptyPage);

    m_filesPage = new QWidget(m_stack);
    auto* column = new QVBoxLayout(m_filesPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Created without a parent because the scroll area takes ownership in setWidget. Its layout is
    // set before that call, as QScrollArea requires for the content to show properly.
    m_tileHost = new QWidget;
    m_tileRow = new QHBoxLayout(m_tileHost);
    m_tileRow->setContentsMargins(10, 10, 10, 10);
    m_tileRow->setSpacing(10);
    auto* scroll = new QScrollArea(m_filesPage);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the tile host grow to the full viewport, without which the stretches around a few tiles
    // would have no room to centre them.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_tileHost);
    m_tileHost->setAutoFillBackground(false); // setWidget turns it on
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 6);
    buttons->setSpacing(14);
    // One button of the row. The title is its text and also the key that button() searches for.
    struct Spec {
        const char* title;
        const char* symbol;
        std::function<void()> action;
    };
    // The order here is the order on screen. Each action asks the shelf for its files at the
    // click, so it works on the list as it is then.
    const Spec specs[] = {
        {"Add", "plus", [this] { browse(); }},
        {"Zip All", "doc.zipper", [this] { m_shelf.zip(m_shelf.files()); }},
        {"To JPEG", "photo", [this] { m_shelf.convert(m_shelf.files(), "JPEG", "jpg"); }},
        {"To PNG", "photo.fill", [this] { m_shelf.convert(m_shelf.files(), "PNG", "png"); }},
        {"Clear", "trash", [this] { m_shelf.clear(); }},
    };
    for (const Spec& s : specs) {
        // The stretch pushes Clear to the right edge, away from the others. It is found by title,
        // so a new title has to be changed here too.
        if (QLatin1String(s.title) == QLatin1String("Clear")) buttons->addStretch(1);
        auto* b = new QuietButton(s.title, m_filesPage);
        b->setSymbol(s.symbol);
        b->setFont(Look::font(11));
        connect(b, &QAbstractButton::clicked, this, s.action);
        buttons->addWidget(b);
        m_buttons << b;
    }
    column->addLayout(buttons);
    m_stack->addWidget(m_filesPage);

    connect(&m_shelf, &Shelf::filesChanged, this, &ShelfTab::rebuild);
    // The shelf may already hold files from its stored list, for which no signal will come.
    rebuild();
}

void ShelfTab::browse() {
    // The tab may be gone when the choice comes back: keep what is needed after it.
    const std::function<QList<QUrl>()> pick = m_browse;
    // Refers to the shelf itself rather than through the tab, so it stays valid if the tab is
    // destroyed during the pick. No member may be used after that point.
    Shelf& shelf = m_shelf;
    const QList<QUrl> chosen = pick ? pick() : QList<QUrl>{};
    if (!chosen.isEmpty()) shelf.add(chosen);
}

bool ShelfTab::showsEmpty() const { return m_stack->currentWidget() == m_emptyPage; }

// The match is exact and case-sensitive; an unknown title gives null.
StyledButton* ShelfTab::button(const QString& title) const {
    for (StyledButton* b : m_buttons)
        if (b->text() == title) return b;
    return nullptr;
}

void ShelfTab::rebuild() {
    // A tile may be the one whose menu changed the list: it goes once that menu is over.
    for (FileTile* tile : m_tiles) {
        // Deletion waits for the event loop, so the old tile is hidden now, or it would still show
        // among the new ones.
        tile->hide();
        tile->deleteLater();
    }
    // The row is emptied next. Deleting a layout item frees the item or stretch but not the tile
    // in it, which is already due for deletion.
    m_tiles.clear();
    while (QLayoutItem* item = m_tileRow->takeAt(0)) delete item;
    const QList<QUrl> files = m_shelf.files();
    // Equal stretches before and after the tiles keep them centred while they fit.
    m_tileRow->addStretch(1);
    for (const QUrl& url : files) {
        auto* tile = new FileTile(url, 44, m_tileHost);
        Shelf* shelf = &m_shelf;
        // Removing emits filesChanged, which runs rebuild while this tile's callback is still
        // active; that is why old tiles are not deleted on the spot. The URL is captured by value,
        // since the list it came from is gone by then.
        tile->setOnRemove([shelf, url] { shelf->remove(url); });
        PhoneSender* sender = &m_sender;
        // The tile itself is passed as the anchor. The text is read at each rebuild and is empty
        // while sending is possible.
        tile->setOnSend([sender, url, tile] { sender->send({url}, tile); }, sender->unavailableText());
        m_tileRow->addWidget(tile, 0, Qt::AlignVCenter);
        m_tiles << tile;
    }
    m_tileRow->addStretch(1);
    m_stack->setCurrentWidget(files.isEmpty() ? m_emptyPage : m_filesPage);
}
