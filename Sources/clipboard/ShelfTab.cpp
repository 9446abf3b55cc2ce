#include "clipboard/ShelfTab.h"

#include "clipboard/Shelf.h"
#include "ui/FileTile.h"
#include "ui/Look.h"
#include "ui/QuietButton.h"
#include "ui/Symbols.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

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

ShelfDropZone::ShelfDropZone(Shelf& shelf, QWidget* parent) : QWidget(parent), m_shelf(shelf) {
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ShelfDropZone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Look::white(m_over ? 0.6 : 0.25), 1);
    pen.setDashPattern({5, 4});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void ShelfDropZone::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    m_over = true;
    update();
}

void ShelfDropZone::dragLeaveEvent(QDragLeaveEvent*) {
    m_over = false;
    update();
}

void ShelfDropZone::dropEvent(QDropEvent* event) {
    m_over = false;
    update();
    event->acceptProposedAction();
    m_shelf.add(Shelf::urls(event->mimeData()));
}

AirDropTile::AirDropTile(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setEnabled(false);
    setToolTip(FileTile::kAirDropTip);
}

void AirDropTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.45); // shown, but plainly not working here
    const QColor blue = Look::named(NamedColor::Blue);
    const QRectF box(0, 0, 72, 72);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::withOpacity(blue, 0.12));
    p.drawRoundedRect(box, 14, 14);
    Symbols::draw(p, "antenna.radiowaves.left.and.right", box, 26, blue);
    p.setPen(Look::secondaryText());
    p.setFont(Look::font(11, QFont::Medium));
    p.drawText(QRectF(0, 78, 72, 14), Qt::AlignCenter, "AirDrop");
}

ShelfTab::ShelfTab(QWidget* parent) : ShelfTab(Shelf::shared(), parent) {}

ShelfTab::ShelfTab(Shelf& shelf, QWidget* parent) : QWidget(parent), m_shelf(shelf) {
    m_browse = [this] {
        QFileDialog dialog(this, "Add to Shelf");
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() != QDialog::Accepted) return QList<QUrl>{};
        return dialog.selectedUrls();
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_zone = new ShelfDropZone(shelf, this);
    row->addWidget(m_zone, 1);
    m_airDrop = new AirDropTile(this);
    row->addWidget(m_airDrop, 0, Qt::AlignVCenter);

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
    m_tileHost = new QWidget;
    m_tileRow = new QHBoxLayout(m_tileHost);
    m_tileRow->setContentsMargins(10, 10, 10, 10);
    m_tileRow->setSpacing(10);
    auto* scroll = new QScrollArea(m_filesPage);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_tileHost);
    m_tileHost->setAutoFillBackground(false); // setWidget turns it on
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 6);
    buttons->setSpacing(14);
    struct Spec {
        const char* title;
        const char* symbol;
        std::function<void()> action;
    };
    const Spec specs[] = {
        {"Add", "plus", [this] { browse(); }},
        {"Zip All", "doc.zipper", [this] { m_shelf.zip(m_shelf.files()); }},
        {"To JPEG", "photo", [this] { m_shelf.convert(m_shelf.files(), "JPEG", "jpg"); }},
        {"To PNG", "photo.fill", [this] { m_shelf.convert(m_shelf.files(), "PNG", "png"); }},
        {"Clear", "trash", [this] { m_shelf.clear(); }},
    };
    for (const Spec& s : specs) {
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
    rebuild();
}

void ShelfTab::browse() {
    const QList<QUrl> chosen = m_browse ? m_browse() : QList<QUrl>{};
    if (!chosen.isEmpty()) m_shelf.add(chosen);
}

bool ShelfTab::showsEmpty() const { return m_stack->currentWidget() == m_emptyPage; }

StyledButton* ShelfTab::button(const QString& title) const {
    for (StyledButton* b : m_buttons)
        if (b->text() == title) return b;
    return nullptr;
}

void ShelfTab::rebuild() {
    // A tile may be the one whose menu changed the list: it goes once that menu is over.
    for (FileTile* tile : m_tiles) {
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    while (QLayoutItem* item = m_tileRow->takeAt(0)) delete item;
    const QList<QUrl> files = m_shelf.files();
    m_tileRow->addStretch(1);
    for (const QUrl& url : files) {
        auto* tile = new FileTile(url, 44, m_tileHost);
        Shelf* shelf = &m_shelf;
        tile->setOnRemove([shelf, url] { shelf->remove(url); });
        m_tileRow->addWidget(tile, 0, Qt::AlignVCenter);
        m_tiles << tile;
    }
    m_tileRow->addStretch(1);
    m_stack->setCurrentWidget(files.isEmpty() ? m_emptyPage : m_filesPage);
}
