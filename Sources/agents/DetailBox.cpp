#include "agents/DetailBox.h"

#include "agents/ShownText.h"

#include "ui/Look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFontSize = 11;
constexpr double kRadius = 8;
// The width the box is measured at before it has one.
constexpr int kNaturalWidth = 500;

QTextOption wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void prepare(QTextDocument& doc, const QFont& font) {
    doc.setDefaultFont(font);
    doc.setDefaultTextOption(wrapping());
    doc.setDocumentMargin(0);
}

} // namespace

DetailBox::DetailBox(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text), m_font(Look::font(kFontSize, QFont::Normal, Look::Design::Monospaced)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_view = new QTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setLineWrapMode(QTextEdit::WidgetWidth);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: white; }"));
    prepare(*m_view->document(), m_font);
    m_view->setContextMenuPolicy(Qt::DefaultContextMenu);
    layOut();
}

DetailBox::Cut DetailBox::cut(const QString& whole, const QFont& font, double width, int lines) {
    const QFontMetricsF fm(font);
    const QString ellipsis = QStringLiteral("…");
    const QTextOption option = wrapping();
    // No line holds more characters than the width over the narrowest glyph, so only a start of
    // that many characters per line is laid out, whatever the length of the text.
    const double narrowest = std::max(1.0, std::min(fm.horizontalAdvance(u'i'), fm.horizontalAdvance(u' ')) / 2);
    const qsizetype most = qsizetype(std::max(1, lines)) * (qsizetype(width / narrowest) + 2) + 1;
    if (whole.size() > most) {
        const Cut start = cut(whole.left(most), font, width, lines);
        // Cut within the start, or the start fills fewer lines: either way there is more to see.
        QString shown = start.text;
        if (!start.cut) {
            while (!shown.isEmpty() && (shown.back().isSpace() || shown.back().isHighSurrogate())) shown.chop(1);
            shown += ellipsis;
        }
        return {shown, true};
    }
    const QString& text = whole;
    int count = 0;
    qsizetype start = 0; // of the paragraph in the text
    const QStringList paragraphs = text.split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (++count < lines) continue;
            const qsizetype end = start + line.textStart() + line.textLength();
            layout.endLayout();
            if (end >= text.size()) return {text, false};
            QString last = paragraph.mid(line.textStart(), line.textLength());
            while (!last.isEmpty() && (last.back().isSpace() || fm.horizontalAdvance(last + ellipsis) > width))
                last.chop(1);
            return {text.left(start + line.textStart()) + last + ellipsis, true};
        }
        layout.endLayout();
        start += paragraph.size() + 1;
    }
    return {text, false};
}

QString DetailBox::shownText() const { return m_view->toPlainText(); }

int DetailBox::heightForWidth(int width) const {
    const double inner = std::max(1, width - 2 * kInset);
    QTextDocument doc;
    prepare(doc, m_font);
    doc.setPlainText(cut(m_text, m_font, inner, kMaxLines).text);
    doc.setTextWidth(inner);
    return int(std::ceil(doc.size().height())) + 2 * kInsetVertical;
}

QSize DetailBox::sizeHint() const { return {kNaturalWidth, heightForWidth(kNaturalWidth)}; }

QSize DetailBox::minimumSizeHint() const {
    const QFontMetricsF fm(m_font);
    return {2 * kInset + int(std::ceil(fm.horizontalAdvance(QStringLiteral("…")))),
            2 * kInsetVertical + int(std::ceil(fm.height()))};
}

int DetailBox::fittingLines() const {
    QTextDocument line;
    prepare(line, m_font);
    line.setPlainText(QStringLiteral("X"));
    const double each = std::max(1.0, line.size().height());
    return std::clamp(int((height() - 2 * kInsetVertical) / each), 1, kMaxLines);
}

void DetailBox::layOut() {
    const int inner = std::max(1, width() - 2 * kInset);
    // A box given less than its three lines shows the whole lines that fit, cut after the last.
    const Cut shown = cut(m_text, m_font, inner, fittingLines());
    m_cut = shown.cut;
    if (m_view->toPlainText() != shown.text) m_view->setPlainText(shown.text);
    setToolTip(m_cut ? ShownText::tip(m_text) : QString());
    m_view->setGeometry(kInset, kInsetVertical, inner, std::max(1, height() - 2 * kInsetVertical));
}

void DetailBox::resizeEvent(QResizeEvent*) { layOut(); }

void DetailBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(box, Look::white(0.08));
}
