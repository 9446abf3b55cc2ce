/*
 * Lays out and paints a single line of text after an optional indent and symbol. Setters store
 * their value and request a repaint, and those whose value changes the size hints request a new
 * layout as well. The size hints, shownText and paintEvent share symbolWidth, so the room asked
 * for matches the room left for the text. paintEvent keeps the last cut text together with the
 * inputs it came from, and measures again only when one of them differs.
 */
#include "ui/TextLine.h"

#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSymbolGap = 4;
}

TextLine::TextLine(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_pixelSize(pixelSize), m_weight(weight), m_color(color) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextLine::setText(const QString& text) {
    if (m_text == text) return;
    m_text = text;
    updateGeometry();
    update();
}

// The size hints don't depend on the colour, so a repaint is enough and the layout is left alone.
void TextLine::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    update();
}

void TextLine::setSymbol(const QString& symbol) {
    if (m_symbol == symbol) return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

void TextLine::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void TextLine::setTabular(bool tabular) {
    m_tabular = tabular;
    updateGeometry();
    update();
}

// A negative indent counts as 0.
void TextLine::setIndent(double indent) {
    m_indent = std::max(0.0, indent);
    updateGeometry();
    update();
}

// The mode decides only where the text is cut, not the preferred size. The next paint sees the new
// mode in its comparison and cuts again.
void TextLine::setElideMode(Qt::TextElideMode mode) {
    m_elide = mode;
    update();
}

namespace {

// The width Look::drawTabular gives the text: each digit in the widest digit's cell.
double tabularWidth(const QFontMetricsF& fm, const QString& text) {
    // Finds the widest of the ten digits first. If that is 8 and a colon is 3, "11:11" takes 4 × 8
    // + 3 = 35, however narrow its own digits are.
    double digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, fm.horizontalAdvance(QChar(c)));
    double width = 0;
    for (QChar c : text) width += c.isDigit() ? digit : fm.horizontalAdvance(c);
    return width;
}

} // namespace

QFont TextLine::textFont() const { return Look::sized(font(), m_pixelSize, m_weight); }

// Everything left of the text: at pixel size 12 with a symbol and no indent it is 12 + 2 + 4 = 18.
// paintEvent moves x by the same amounts, so a change here must be made there too.
double TextLine::symbolWidth() const { return m_indent + (m_symbol.isEmpty() ? 0 : m_pixelSize + 2 + kSymbolGap); }

QString TextLine::shownText() const {
    const QFontMetricsF fm(textFont());
    return fm.elidedText(m_text, m_elide, std::max(0.0, width() - symbolWidth()));
}

QSize TextLine::sizeHint() const {
    const QFont f = textFont();
    const QFontMetricsF fm(f);
    // Digits in equal cells take the widest digit's room each.
    const double text =
        m_tabular ? std::max(fm.horizontalAdvance(m_text), tabularWidth(fm, m_text)) : fm.horizontalAdvance(m_text);
    // Rounded up because a text 40.2 wide would be cut in a widget 40 wide.
    return {int(std::ceil(symbolWidth() + text)), int(std::ceil(fm.height()))};
}

QSize TextLine::minimumSizeHint() const {
    const QFontMetricsF fm(textFont());
    // Room for the symbol and the ellipsis at least.
    return {int(std::ceil(symbolWidth() + fm.horizontalAdvance(QStringLiteral("…")))), int(std::ceil(fm.height()))};
}

void TextLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = textFont();
    const double room = std::max(0.0, width() - symbolWidth());
    // The stored room starts at -1 and the room here is at least 0, so the first paint always
    // measures.
    if (m_shown.room != room || m_shown.elide != m_elide || m_shown.text != m_text || m_shown.font != f) {
        const QFontMetricsF fm(f);
        const QString cut = fm.elidedText(m_text, m_elide, room);
        m_shown = {m_text, f, room, m_elide, cut, fm.horizontalAdvance(cut)};
    }
    const QString& shown = m_shown.shown;
    const double content = symbolWidth() + m_shown.advance;
    double x = 0;
    if (m_alignment & Qt::AlignRight)
        x = width() - content;
    else if (m_alignment & Qt::AlignHCenter)
        x = (width() - content) / 2;
    // The content width includes the indent, so adding it back puts the end at the right edge. In
    // a width of 100 with indent 10, no symbol and an advance of 30, x is 100 - 40 = 60, then 70,
    // and the text ends at 100. Content wider than the widget starts at the indent.
    x = std::max(0.0, x) + m_indent;
    if (!m_symbol.isEmpty()) {
        Symbols::draw(p, m_symbol, QRectF(x, 0, m_pixelSize + 2, height()), m_pixelSize + 1, m_color);
        x += m_pixelSize + 2 + kSymbolGap;
    }
    p.setFont(f);
    p.setPen(m_color);
    if (m_tabular) {
        // Placed by its own measure, which the equal digit cells change.
        if (m_alignment & Qt::AlignRight) return Look::drawTabular(p, QRectF(rect()), shown, Qt::AlignRight);
        if (m_alignment & Qt::AlignHCenter) return Look::drawTabular(p, QRectF(rect()), shown, Qt::AlignCenter);
        return Look::drawTabular(p, QRectF(x, 0, width() - x, height()), shown, Qt::AlignLeft);
    }
    // Drawn from the left whatever the alignment, since x already accounts for it.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TextLine::changeEvent(QEvent* event) {
    // The text font derives from the widget's font, so both size hints change with it. The stored
    // cut needs no reset, as paintEvent compares fonts.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}
