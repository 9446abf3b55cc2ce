/*
 * Builds the editor's toolbar and picture area and ties both to a MarkupModel. Clicks and drags
 * change the model, whose changed() signal leads to refresh(), which sets the buttons from the
 * model and lets place() hand picture and marks to the canvas. The widgets hold no editing state
 * of their own, so the model decides what is shown as chosen. Resizing the area also leads to
 * place(), without a change in the model.
 */
#include "tools/MarkupView.h"

#include "tools/Markup.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The gap kept free on each side of the picture, in widget pixels.
constexpr int kAreaMargin = 12;

// A tool of the toolbar: its symbol over a rounded tile that shows when it is the chosen tool.
class ToolButton : public QAbstractButton {
public:
    ToolButton(MarkupTool tool, QWidget* parent) : QAbstractButton(parent), m_tool(tool) {
        setFixedSize(30, 26);
        setToolTip(MarkupTools::title(tool));
        // Checkable without a button group: refresh() sees to it that one tool is checked, from
        // the model.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Look::withOpacity(Look::accent(), 0.35));
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        Symbols::draw(p, MarkupTools::symbol(m_tool), QRectF(rect()), 17, palette().color(QPalette::WindowText));
    }

private:
    MarkupTool m_tool;
};

// A colour of the toolbar: a circle with a white ring, thicker around the chosen colour.
class SwatchButton : public QAbstractButton {
public:
    SwatchButton(const QColor& color, QWidget* parent) : QAbstractButton(parent), m_color(color) {
        setFixedSize(16, 16);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }
    // The ring's width in pixels.
    double ring() const { return isChecked() ? 2 : 0.5; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF all(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(all);
        // The ring lies inside the circle.
        const double w = ring();
        // A pen is centred on its outline, so the ellipse is pulled in by half the width. With a
        // ring of 2 the inset is 1, and the whole stroke stays inside the 16 pixel button.
        p.setPen(QPen(Qt::white, w));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(all.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }

private:
    QColor m_color;
};

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(20);
    return line;
}

// The dark surface the picture sits on; the picture is placed anew whenever it changes size.
class CanvasArea : public QWidget {
public:
    CanvasArea(std::function<void()> resized, QWidget* parent) : QWidget(parent), m_resized(std::move(resized)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgbF(0.13f, 0.13f, 0.13f));
    }
    // The callback is called unchecked, so it must not be empty. It can come before the canvas
    // exists, which place() allows for.
    void resizeEvent(QResizeEvent*) override { m_resized(); }

private:
    std::function<void()> m_resized;
};

} // namespace

// refresh() matches buttons to colours by index, so the toolbar must be built in this order. The
// first entry is also the colour a newly opened model starts with.
const QList<QColor>& MarkupView::swatches() {
    static const QList<QColor> colors{
        NamedColors::color(NamedColor::Red),
        NamedColors::color(NamedColor::Orange),
        NamedColors::color(NamedColor::Yellow),
        NamedColors::color(NamedColor::Green),
        NamedColors::color(NamedColor::Blue),
        NamedColors::color(NamedColor::Purple),
        QColor(Qt::black),
        QColor(Qt::white),
    };
    return colors;
}

// Delegates with a reference to the model and takes ownership afterwards. Moving the pointer does
// not move the model, so m_model stays valid.
MarkupView::MarkupView(std::unique_ptr<MarkupModel> model, std::function<void()> close, QWidget* parent)
    : MarkupView(*model, std::move(close), parent) {
    m_owned = std::move(model);
}

// Keeps a reference, so the caller's model must outlive the view.
MarkupView::MarkupView(MarkupModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_model(model), m_close(std::move(close)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 10, 10);
    bar->setSpacing(6);
    for (MarkupTool tool : MarkupTools::all()) {
        auto* b = new ToolButton(tool, this);
        // The button does not mark itself as chosen; setTool() signals the change and refresh()
        // does the rest.
        connect(b, &QAbstractButton::clicked, this, [this, tool] { m_model.setTool(tool); });
        m_tools << b;
        bar->addWidget(b);
    }
    bar->addWidget(divider(this));
    for (const QColor& c : swatches()) {
        auto* b = new SwatchButton(c, this);
        connect(b, &QAbstractButton::clicked, this, [this, c] { m_model.setColor(c); });
        m_swatches << b;
        bar->addWidget(b);
    }
    bar->addWidget(divider(this));
    // The island's own buttons: the desktop's push buttons are wider than the 560 px the window
    // starts at for a small picture.
    auto* undo = new SymbolButton(QStringLiteral("arrow.uturn.backward"), 17, QSize(30, 26), this);
    undo->setColor(Look::primaryText());
    undo->setToolTip(QStringLiteral("Undo"));
    connect(undo, &QAbstractButton::clicked, this, [this] { m_model.undo(); });
    m_undo = undo;
    bar->addWidget(undo);
    // Pushes Copy and Save to the right end of the bar.
    bar->addStretch(1);
    m_copy = new IslandButton(QStringLiteral("Copy"), this);
    m_save = new IslandButton(QStringLiteral("Save"), Look::accent(), this);
    bar->addWidget(m_copy);
    bar->addWidget(m_save);
    column->addLayout(bar);

    // Copy and Save finish the editing, but only when they worked: a failure keeps the marks.
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        // The close callback may be empty. It is called last, as nothing here needs the view after
        // it.
        if (Markup::copy(m_model) && m_close) m_close();
    });
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        if (Markup::save(m_model) && m_close) m_close();
    });
    // Shortcuts go through the button's click, so key and mouse share one path, and Ctrl+Z does
    // nothing while Undo is disabled.
    const auto key = [this](const QKeySequence& seq, QAbstractButton* b) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, b, [b] {
            if (b->isEnabled()) b->click();
        });
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), m_undo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), m_copy);
    key(QKeySequence(Qt::CTRL | Qt::Key_S), m_save);

    m_area = new CanvasArea([this] { place(); }, this);
    // Both margins plus one, 25 pixels, so at least one pixel is left for the picture.
    m_area->setMinimumSize(2 * kAreaMargin + 1, 2 * kAreaMargin + 1);
    column->addWidget(m_area, 1);
    m_canvas = new MarkupCanvas(m_area);
    // Set once m_canvas points to a widget; from here on place() may use it.
    m_placed = true;
    m_canvas->setCursor(Qt::CrossCursor);
    // From widget pixels back to picture points: a press at (200,100) with scale 0.5 is the point
    // (400,200). That way marks keep their place when the window is resized.
    connect(m_canvas, &MarkupCanvas::pressed, this,
            [this](const QPointF& at) { m_model.dragTo(at / m_canvas->scale()); });
    connect(m_canvas, &MarkupCanvas::moved, this,
            [this](const QPointF& at) { m_model.dragTo(at / m_canvas->scale()); });
    connect(m_canvas, &MarkupCanvas::released, this, [this] { m_model.endDrag(); });
    connect(&m_model, &MarkupModel::changed, this, &MarkupView::refresh);
    // The model may already hold marks, a tool and a colour, so the first state is shown without
    // waiting for a signal.
    refresh();
}

// Relies on m_tools being filled in the order of MarkupTools::all(); null for a tool without a
// button.
QAbstractButton* MarkupView::toolButton(MarkupTool tool) const {
    const qsizetype i = MarkupTools::all().indexOf(tool);
    return i >= 0 && i < m_tools.size() ? m_tools[i] : nullptr;
}

// Fits the picture into the area without enlarging it, and centres it. In an area of 824 x 624 a
// picture of 1600 x 900 points has 800 x 600 free; the scale is the least of 0.67, 0.5 and 1, so
// the canvas is 800 x 450 at (12,87).
void MarkupView::place() {
    if (!m_placed) return;
    const QSizeF img = m_model.size();
    const QSizeF avail(m_area->width() - 2 * kAreaMargin, m_area->height() - 2 * kAreaMargin);
    double s = 1;
    if (img.width() > 0 && img.height() > 0)
        s = std::min({avail.height() / img.height(), avail.width() / img.width(), 1.0});
    // The scale must stay above zero, because mouse positions are divided by it.
    s = std::max(s, 0.01);
    QList<Mark> marks = m_model.marks();
    // The unfinished mark goes last, on top of the others, and into this copy alone: the model's
    // list gets it in endDrag().
    if (m_model.drawing()) marks << *m_model.drawing();
    m_canvas->set(m_model.image(), img, marks, s);
    const QSize size = m_canvas->sizeHint();
    m_canvas->move((m_area->width() - size.width()) / 2, (m_area->height() - size.height()) / 2);
}

void MarkupView::refresh() {
    for (qsizetype i = 0; i < m_tools.size(); ++i) m_tools[i]->setChecked(MarkupTools::all()[i] == m_model.tool());
    for (qsizetype i = 0; i < m_swatches.size(); ++i) {
        // Compared by value, so a colour that is not among the swatches leaves them all unchecked.
        m_swatches[i]->setChecked(swatches()[i] == m_model.color());
        m_swatches[i]->update();
    }
    // Counts finished marks, so Undo stays off during the very first drag.
    m_undo->setEnabled(!m_model.marks().isEmpty());
    place();
}
