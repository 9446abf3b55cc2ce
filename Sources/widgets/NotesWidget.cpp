/*
 * Shows the note's text, or a hint in its place, under a title bar. The constructor builds the bar
 * and the page, then render() fills the page, at once and again on each change the feed reports.
 * The colours behind both come from paintEvent(), so the child widgets carry only text and symbol.
 */
#include "widgets/NotesWidget.h"

#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "widgets/ClampedText.h"
#include "widgets/DesktopWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QColor yellow() { return QColor::fromRgbF(0.99f, 0.8f, 0.2f); }

} // namespace

NotesWidget::NotesWidget(NoteFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)), m_bar(new QWidget(this)),
      m_page(new ClampedText(Look::font(13), Look::primaryText(), kLines, this)) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(14, 0, 14, 0);
    const QColor ink = Look::black(0.85);
    row->addWidget(new SymbolView(QStringLiteral("note.text"), 12, ink, QSize(14, 14), m_bar), 0, Qt::AlignVCenter);
    QLabel* title = widgetLabel(Look::font(13, QFont::Bold), ink, m_bar);
    title->setText(QStringLiteral("Notes"));
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The bar is a plain widget that paints no background; its geometry tells paintEvent() where
    // the yellow goes.
    m_bar->setMinimumHeight(kBarHeight);
    v->addWidget(m_bar);
    auto* page = new QVBoxLayout;
    page->setContentsMargins(14, 14, 14, 14);
    page->addWidget(m_page, 0, Qt::AlignTop);
    page->addStretch(1);
    v->addLayout(page, 1);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

void NotesWidget::render() {
    const QString text = m_feed.text ? m_feed.text() : QString();
    // A note of spaces is not empty: it shows as blank lines.
    m_hint = text.isEmpty();
    m_page->setText(m_hint ? hint() : text);
    // Set on both paths, or the hint's dimmer colour would stay on when a note replaces it.
    m_page->setColor(m_hint ? Look::secondaryText() : Look::primaryText());
}

void NotesWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), DesktopWidget::kCorner, DesktopWidget::kCorner);
    // Must come before both fills, as it rounds the corners of each.
    p.setClipPath(clip);
    p.fillRect(rect(), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    // The title bar's yellow, cut to the widget's top corners.
    p.fillRect(m_bar->geometry(), yellow());
}
