#include "settings/SegmentedControl.h"

#include "platform/files/SettingsWatch.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

SegmentedControl::SegmentedControl(const QString& key, const QStringList& options, const QString& fallback,
                                   QWidget* parent, Defaults& store)
    : QWidget(parent), m_key(key), m_options(options), m_fallback(fallback), m_store(store) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchSettings(
        this, {m_key}, [this] { update(); }, m_store);
}

QString SegmentedControl::value() const { return m_store.string(m_key).value_or(m_fallback); }

int SegmentedControl::selectedIndex() const { return int(m_options.indexOf(value())); }

void SegmentedControl::setStretched(bool stretched) {
    m_stretched = stretched;
    setSizePolicy(stretched ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QFont SegmentedControl::textFont() const { return Look::font(12, QFont::Medium); }

double SegmentedControl::widestText() const {
    const QFontMetricsF fm(textFont());
    double widest = 0;
    for (const QString& option : m_options) widest = std::max(widest, fm.horizontalAdvance(option));
    return widest;
}

QSize SegmentedControl::sizeHint() const {
    const double segment = widestText() + 2 * kSegmentPadding;
    return {int(std::ceil(segment * double(m_options.size()))), kHeight};
}

QSize SegmentedControl::minimumSizeHint() const {
    if (!m_stretched) return sizeHint();
    return {int(m_options.size()) * 2 * kSegmentPadding, kHeight};
}

QRect SegmentedControl::segmentRect(int index) const {
    if (index < 0 || index >= m_options.size()) return {};
    const double w = double(width()) / double(m_options.size());
    const int left = int(std::lround(w * index));
    const int right = int(std::lround(w * (index + 1)));
    return QRect(left, 0, right - left, height());
}

int SegmentedControl::segmentAt(QPoint pos) const {
    for (int i = 0; i < m_options.size(); ++i)
        if (segmentRect(i).contains(pos)) return i;
    return -1;
}

void SegmentedControl::choose(int index) {
    if (index < 0 || index >= m_options.size()) return;
    m_store.set(m_key, m_options[index]);
}

void SegmentedControl::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !isEnabled()) return QWidget::mousePressEvent(e);
    m_pressed = segmentAt(e->position().toPoint());
    update();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* e) {
    const int pressed = std::exchange(m_pressed, -1);
    update();
    if (e->button() == Qt::LeftButton && pressed >= 0 && pressed == segmentAt(e->position().toPoint())) choose(pressed);
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Look::white(0.06), 1));
    p.setBrush(Look::white(0.08));
    p.drawRoundedRect(track, 6, 6);
    const int selected = selectedIndex();
    p.setFont(textFont());
    for (int i = 0; i < m_options.size(); ++i) {
        const QRectF seg = QRectF(segmentRect(i));
        if (i == selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(Look::white(0.24));
            p.drawRoundedRect(seg.adjusted(2, 2, -2, -2), 4, 4);
        } else if (i == m_pressed) {
            p.setPen(Qt::NoPen);
            p.setBrush(Look::white(0.12));
            p.drawRoundedRect(seg.adjusted(2, 2, -2, -2), 4, 4);
        } else if (i > 0 && i - 1 != selected) {
            p.setPen(QPen(Look::white(0.12), 1));
            p.drawLine(QPointF(seg.left() + 0.5, seg.top() + 5), QPointF(seg.left() + 0.5, seg.bottom() - 5));
        }
        p.setPen(isEnabled() ? Look::primaryText() : Look::tertiaryText());
        const QRectF text = seg.adjusted(4, 0, -4, 0);
        p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetricsF(textFont()).elidedText(m_options[i], Qt::ElideRight, text.width()));
    }
}
