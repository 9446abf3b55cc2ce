/*
 * Wraps and paints plain text and tells a layout how tall it is at a given width. The text is cut
 * once into unbreakable pieces with measured widths; breaks then fits those into lines for any
 * width without shaping again, and the height, the line strings and the painting follow from it. A
 * change of text or font must go through forget, or stale measurements stay in use. The static
 * clamped stands apart: it wraps with its own QTextLayout and shares none of this state.
 */
#include "ui/TextBlock.h"

#include "ui/Look.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>

namespace {
constexpr int kLeastWidth = 60;
// A hair of room for rounding, so a line that fits exactly is not pushed down.
constexpr double kSlack = 0.01;

// A no-break space stays part of its word, so it keeps its width at the end of a line.
bool isBreakSpace(QChar c) { return c.isSpace() && c != QChar::Nbsp; }
} // namespace

TextBlock::TextBlock(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color) {
    setFont(Look::font(pixelSize, weight));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextBlock::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    forget();
}

void TextBlock::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    update();
}

void TextBlock::forget() {
    m_pieces.clear();
    m_measured = false;
    updateGeometry();
    update();
}

const QList<TextBlock::Piece>& TextBlock::pieces() const {
    if (m_measured) return m_pieces;
    m_measured = true;
    // Each paragraph is shaped once, on one line; a piece's advance is read off its positions.
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < paragraphs.size(); ++n) {
        const QString& text = paragraphs[n];
        QTextLayout layout(text, font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough that nothing wraps, so positions run on along the whole paragraph and the
        // difference of two gives a width.
        if (line.isValid()) line.setLineWidth(1e9);
        layout.endLayout();
        const auto x = [&](qsizetype at) { return line.isValid() ? line.cursorToX(int(at)) : 0.0; };
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = finder.toNextBoundary();
            if (end < 0) end = text.size();
            qsizetype word = end;
            while (word > start && isBreakSpace(text[word - 1])) --word;
            // Trailing spaces are measured apart from the word, so they count only when another
            // piece follows on the same line.
            m_pieces.append(
                {text.mid(start, word - start), x(word) - x(start), std::max(0.0, x(end) - x(word)), false});
            start = end;
        }
        if (n + 1 < paragraphs.size()) {
            // An empty paragraph still takes its line.
            if (text.isEmpty()) m_pieces.append({QString(), 0, 0, false});
            // One forced end for each newline: "a\n\nb" gives "a", an empty piece and "b", so
            // three lines. A newline at the very end adds no further line.
            m_pieces.last().forced = true;
        }
    }
    return m_pieces;
}

// Returns half-open ranges of piece indexes, one per line. With three pieces 30 wide, spaces of 5
// and a width of 70, the first two take 65 and the third would reach 100, so the result is {0, 2}
// and {2, 3}.
QList<std::pair<int, int>> TextBlock::breaks(int width) const {
    QList<std::pair<int, int>> out;
    const QList<Piece>& all = pieces();
    const double room = std::max(1, width) + kSlack;
    int first = 0;
    double used = 0, pending = 0; // the line so far, and the spaces after it
    for (int i = 0; i < all.size(); ++i) {
        const Piece& p = all[i];
        // A piece that does not fit starts a new line, unless the line is empty.
        if (i > first && used + pending + p.advance > room) {
            out.append({first, i});
            first = i;
            used = pending = 0;
        }
        used += pending + p.advance;
        pending = p.spaces;
        if (p.forced) {
            out.append({first, i + 1});
            first = i + 1;
            used = pending = 0;
        }
    }
    if (first < all.size()) out.append({first, int(all.size())});
    return out;
}

QStringList TextBlock::lines(int width) const {
    QStringList out;
    const QList<Piece>& all = pieces();
    const QList<std::pair<int, int>> spans = breaks(width);
    for (const auto& [first, last] : spans) {
        QString line;
        for (int i = first; i < last; ++i) {
            line += all[i].text;
            // The spaces between pieces of one line, as the text has them.
            if (i + 1 < last && all[i].spaces > 0) line += QLatin1Char(' ');
        }
        out << line;
    }
    return out;
}

int TextBlock::heightForWidth(int width) const {
    if (m_text.isEmpty()) return 0;
    const QFontMetricsF fm(font());
    const qsizetype n = std::max<qsizetype>(1, breaks(width).size());
    // Line spacing counts only between lines: three lines take one height plus two spacings, with
    // no leading below the last.
    return int(std::ceil(fm.height() + double(n - 1) * fm.lineSpacing()));
}

QSize TextBlock::sizeHint() const {
    if (m_text.isEmpty()) return {0, 0};
    double longest = 0, line = 0, pending = 0;
    for (const Piece& p : pieces()) {
        line += pending + p.advance;
        pending = p.spaces;
        if (p.forced) {
            longest = std::max(longest, line);
            line = pending = 0;
        }
    }
    // The last line has no forced end, so the loop leaves it uncounted until here.
    longest = std::max(longest, line);
    return {int(std::ceil(longest)) + 1, heightForWidth(int(std::ceil(longest)) + 1)};
}

QSize TextBlock::minimumSizeHint() const {
    const QSize hint = sizeHint();
    return {std::min(hint.width(), kLeastWidth), hint.isEmpty() ? 0 : int(std::ceil(QFontMetricsF(font()).height()))};
}

void TextBlock::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty()) return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_color);
    const QFontMetricsF fm(font());
    double baseline = fm.ascent();
    for (const QString& line : lines(width())) {
        p.drawText(QPointF(0, baseline), line);
        baseline += fm.lineSpacing();
    }
}

void TextBlock::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) forget();
    QWidget::changeEvent(event);
}

QStringList TextBlock::clamped(const QString& text, const QFont& font, double width, int most) {
    QStringList out;
    if (text.isEmpty() || most <= 0 || width <= 0) return out;
    QString flowing = text;
    // QTextLayout does not start a new line at '\n' but does at a line separator. The swap is one
    // character for one, so offsets stay valid.
    flowing.replace('\n', QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    layout.beginLayout();
    QList<std::pair<int, int>> spans;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const QFontMetricsF metrics(font);
    for (int i = 0; i < spans.size() && i < most; ++i) {
        const bool cut = i == most - 1 && spans.size() > most;
        // When text is left over, the last permitted line takes all the rest, so that eliding has
        // something to cut and shows an ellipsis. With most = 2 and five wrapped lines, the second
        // entry starts at line two and runs to the end before it is shortened.
        QString piece = cut ? flowing.mid(spans[i].first) : flowing.mid(spans[i].first, spans[i].second);
        piece.replace(QChar::LineSeparator, ' ');
        out.append(metrics.elidedText(piece.trimmed(), Qt::ElideRight, width));
    }
    return out;
}
