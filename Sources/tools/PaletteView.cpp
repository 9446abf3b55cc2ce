/*
 * Draws the palette and turns keys and clicks into model calls or signals. Typing goes from the
 * field to PaletteModel::setQuery, whose queryChanged resizes the rows, swaps them with the empty
 * text and returns the list to the top; a selection change only repaints and scrolls. Painting,
 * hit testing and scrolling share rowRect, so they agree on where a row lies. Keys and clicks both
 * end in the chosen signal with a copied entry; the view itself neither runs an entry nor closes
 * anything.
 */
#include "tools/PaletteView.h"

#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kRowPad = 10, kImage = 20, kGap = 10, kSymbolPx = 15;

} // namespace

// Every row painted by one widget: sixty rows of labels would cost more than the filter itself.
class PaletteRows : public QWidget {
public:
    PaletteRows(PaletteView* view, QWidget* parent) : QWidget(parent), m_view(view) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFont(Look::font(13));
    }

    int count() const { return int(m_view->model()->shown().size()); }

    // Rows step by 32 + 2 = 34 pixels from an inset of 6, so row 2 starts at 6 + 2 * 34 = 74.
    QRect rowRect(int i) const {
        const int top = PaletteView::kListInset + i * (PaletteView::kRowHeight + PaletteView::kRowGap);
        return {PaletteView::kListInset, top, width() - 2 * PaletteView::kListInset, PaletteView::kRowHeight};
    }

    int contentHeight() const {
        const int n = count();
        // There is one gap fewer than rows: three rows need 12 + 96 + 4 = 112 pixels. Without the
        // zero case an empty list would still take 12 - 2 = 10.
        return n == 0 ? 0 : 2 * PaletteView::kListInset + n * PaletteView::kRowHeight + (n - 1) * PaletteView::kRowGap;
    }

    QRect returnRect(int i) const {
        const QRect row = rowRect(i);
        const int w = QFontMetrics(Symbols::font(kSymbolPx)).horizontalAdvance(Symbols::glyph("return"));
        // QRect::right() is left + width - 1, so the + 1 puts the mark's last pixel exactly
        // kRowPad before the row's right edge.
        return {row.right() - kRowPad - w + 1, row.top(), w, row.height()};
    }

    QRect titleRect(int i) const {
        const QRect row = rowRect(i);
        const int left = row.left() + kRowPad + kImage + kGap;
        int right = row.right() - kRowPad;
        // The selected row gives up room for the return mark, so a long title can be elided
        // earlier there than when it is not selected.
        if (i == m_view->model()->selection()) right = returnRect(i).left() - kGap;
        return {left, row.top(), std::max(0, right - left + 1), row.height()};
    }

    QString drawnTitle(int i) const {
        // Measured with the widget's own font, which paintEvent must also draw with or the elision
        // would not fit.
        return fontMetrics().elidedText(m_view->model()->shown()[i].title, Qt::ElideRight, titleRect(i).width());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& shown = m_view->model()->shown();
        const int selection = m_view->model()->selection();
        for (int i = 0; i < shown.size(); ++i) {
            const QRect row = rowRect(i);
            if (i == selection) {
                QPainterPath path;
                path.addRoundedRect(QRectF(row), 8, 8);
                p.fillPath(path, Look::withOpacity(Look::accent(), 0.35));
            }
            const QRectF image(row.left() + kRowPad, row.top() + (row.height() - kImage) / 2.0, kImage, kImage);
            // Only application rows try an icon of their own; a null one falls back to the symbol
            // named by the entry.
            const QIcon own = shown[i].app.isEmpty() ? QIcon() : appIcon(shown[i].appIcon);
            if (!own.isNull())
                own.paint(&p, image.toRect());
            else
                Symbols::draw(p, shown[i].icon, image, kSymbolPx, Qt::white);
            // Pen and font are set for each row, so a title does not depend on what the symbol
            // drawing leaves in the shared painter.
            p.setPen(Qt::white);
            p.setFont(font());
            p.drawText(titleRect(i), Qt::AlignVCenter | Qt::AlignLeft, drawnTitle(i));
            if (i == selection) Symbols::draw(p, "return", QRectF(returnRect(i)), kSymbolPx, Look::secondaryText());
        }
    }

    // A press only remembers its row; the choice is made on release over the same row, so dragging
    // off a row cancels it.
    void mousePressEvent(QMouseEvent* event) override { m_pressed = rowAt(event->position().toPoint()); }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const int row = rowAt(event->position().toPoint());
        // The first test matters because a press and a release that both miss every row are equal
        // too, at -1.
        if (row >= 0 && row == m_pressed) {
            // A copy: the host closes the palette, and with it this model, before the entry runs.
            const PaletteItem item = m_view->model()->shown()[row];
            emit m_view->chosen(item);
        }
        m_pressed = -1;
    }

private:
    // Looked up once per name for as long as the palette is open.
    QIcon appIcon(const QString& name) {
        if (name.isEmpty()) return {};
        auto it = m_icons.constFind(name);
        // A name that yields no icon is stored as a null icon as well, so it is not looked up
        // again at each repaint.
        if (it == m_icons.constEnd())
            it = m_icons.insert(name, QDir::isAbsolutePath(name) ? QIcon(name) : QIcon::fromTheme(name));
        return *it;
    }

    // The insets and gaps belong to no row: row 0 covers y 6 to 37 and row 1 starts at 40, so y 38
    // gives -1.
    int rowAt(QPoint point) const {
        for (int i = 0; i < count(); ++i)
            if (rowRect(i).contains(point)) return i;
        return -1;
    }

    PaletteView* m_view;
    // The row under the last press, -1 when there is none.
    int m_pressed = -1;
    QHash<QString, QIcon> m_icons;
};

// The model is kept as a plain pointer and not owned here, so it must stay alive for as long as
// the view can paint or take keys.
PaletteView::PaletteView(PaletteModel* model, QWidget* parent) : QWidget(parent), m_model(model) {
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* search = new QHBoxLayout;
    search->setContentsMargins(14, 14, 14, 14);
    search->setSpacing(10);
    auto* command = new QLabel(Symbols::glyph("command"), this);
    command->setFont(Symbols::font(16));
    QPalette secondary = command->palette();
    secondary.setColor(QPalette::WindowText, Look::secondaryText());
    command->setPalette(secondary);
    search->addWidget(command);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setFont(Look::font(17));
    m_field->setPalette(Look::fieldPalette(m_field->palette()));
    m_field->setPlaceholderText("Search actions, apps and settings");
    // Lets eventFilter see the keys before the field does.
    m_field->installEventFilter(this);
    search->addWidget(m_field, 1);
    outer->addLayout(search);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, Look::white(0.1));
    divider->setPalette(line);
    outer->addWidget(divider);

    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_rows = new PaletteRows(this, content);
    stack->addWidget(m_rows);
    m_empty = new QLabel("Nothing matches", content);
    m_empty->setFont(Look::font(12));
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setContentsMargins(20, 20, 20, 20);
    m_empty->setPalette(secondary);
    stack->addWidget(m_empty);
    // Takes up the spare height, so a short list stays at the top.
    stack->addStretch(1);
    m_scroll = islandScrollArea(content, this);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With nothing to scroll the indicator goes, while its room stays, so rows keep their width.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // Appended, because setStyleSheet replaces the whole sheet and would drop whatever the bar
    // already has.
    bar->setStyleSheet(bar->styleSheet() +
                       QStringLiteral("QScrollBar::handle:vertical:disabled { background: transparent; }"));
    // Needed at the start, since rangeChanged is not emitted for a range that stays as it was.
    bar->setEnabled(false);
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int max) { bar->setEnabled(max > 0); });
    // Keeps the indicator clear of the rounded bottom corners.
    m_scroll->setContentsMargins(0, 0, 4, 10);
    outer->addWidget(m_scroll, 1);

    // The field and the query follow each other both ways.
    m_field->setText(m_model->query());
    // textEdited reports only the user's edits, not setText, so writing the query back into the
    // field below cannot loop.
    connect(m_field, &QLineEdit::textEdited, m_model, &PaletteModel::setQuery);
    connect(m_model, &PaletteModel::queryChanged, this, [this] {
        // setText moves the cursor to the end, so skipping equal text lets the user go on typing
        // in the middle of a query.
        if (m_field->text() != m_model->query()) m_field->setText(m_model->query());
        rebuild();
    });
    connect(m_model, &PaletteModel::selectionChanged, this, [this] {
        m_rows->update();
        scrollToSelection();
    });
    // The model sends no signal for its starting state, so the first layout is made here.
    rebuild();
}

// The row widget counts from its own corner; adding its position gives content coordinates.
QRect PaletteView::rowRect(int i) const { return m_rows->rowRect(i).translated(m_rows->pos()); }

QString PaletteView::drawnTitle(int i) const { return m_rows->drawnTitle(i); }

QRect PaletteView::returnRect() const { return m_rows->returnRect(m_model->selection()).translated(m_rows->pos()); }

QWidget* PaletteView::rows() const { return m_rows; }

void PaletteView::rebuild() {
    const bool empty = m_model->shown().isEmpty();
    m_rows->setFixedHeight(m_rows->contentHeight());
    m_rows->setVisible(!empty);
    m_empty->setVisible(empty);
    m_rows->update();
    // Done here because the model emits no selectionChanged when row 0 was already selected, and
    // the list would stay scrolled.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PaletteView::scrollToSelection() {
    if (!m_model->selected()) return;
    // Applies a changed row height now instead of at a later layout pass, as the scroll range
    // follows the content's size.
    if (auto* content = m_scroll->widget()) content->adjustSize();
    // The row's middle with a margin of half its height, 16 pixels above and below, spans all 32.
    const QRect row = rowRect(m_model->selection());
    // The smallest scroll that shows the whole row.
    m_scroll->ensureVisible(row.left(), row.top() + row.height() / 2, 0, row.height() / 2);
}

// Returning true keeps a key from the field. Other keys, among them Left and Right, reach it as
// usual.
bool PaletteView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (const PaletteItem* item = m_model->selected()) {
                // The pointer leads into the model's list, which may go away while the signal is
                // handled.
                const PaletteItem copy = *item;
                emit chosen(copy);
            }
            // Return is taken even when nothing is selected.
            return true;
        case Qt::Key_Escape: emit closeRequested(); return true;
        case Qt::Key_Down: m_model->moveDown(); return true;
        case Qt::Key_Up: m_model->moveUp(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);
    p.fillPath(path, QColor::fromRgbF(0.11, 0.11, 0.11));
    p.setPen(QPen(Look::white(0.1), 1));
    p.drawPath(path);
}

void PaletteView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is set on each showing, so typing goes straight into the search.
    m_field->setFocus(Qt::OtherFocusReason);
}
