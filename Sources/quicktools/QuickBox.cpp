/*
 * Paints a rounded box behind a row of widgets and strips text fields and editors of their own
 * frame and background, so that the box shows through them.
 */
#include "quicktools/QuickBox.h"

#include "ui/Look.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

QuickBox::QuickBox(double radius, int inset, const QColor& fill, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(fill), m_row(new QHBoxLayout(this)) {
    // The layout belongs to this widget, so row() hands out a pointer that callers must not
    // delete.
    m_row->setContentsMargins(inset, inset, inset, inset);
    m_row->setSpacing(8);
}

void QuickBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(path, m_fill);
}

namespace {
// Starts from the widget's own palette, so roles not set here keep their colors.
QPalette fieldPalette(const QPalette& base) {
    QPalette palette = base;
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Look::primaryText());
    palette.setColor(QPalette::PlaceholderText, Look::tertiaryText());
    palette.setColor(QPalette::Highlight, Look::withOpacity(Look::accent(), 0.6));
    palette.setColor(QPalette::HighlightedText, Look::primaryText());
    return palette;
}
} // namespace

void styleQuickField(QLineEdit* field, const QFont& font) {
    field->setFrame(false);
    field->setFont(font);
    field->setPalette(fieldPalette(field->palette()));
    // Turns off the focus ring macOS draws around a field; other platforms ignore it.
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void styleQuickEditor(QAbstractScrollArea* editor, const QFont& font) {
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFont(font);
    editor->setPalette(fieldPalette(editor->palette()));
    // A scroll area paints its content on the viewport, a separate widget, so both must stop
    // filling their background.
    editor->viewport()->setAutoFillBackground(false);
    editor->setAutoFillBackground(false);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
