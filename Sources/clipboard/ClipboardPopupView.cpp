#include "clipboard/ClipboardPopupView.h"

#include "clipboard/ClipboardTab.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

ClipboardPopupView::ClipboardPopupView(std::function<void()> done, QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 16, 14, 16);
    layout->addWidget(new ClipboardTab(std::move(done), this));
}

void ClipboardPopupView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border is drawn inside the card's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 18, 18);
    p.fillPath(path, QColor::fromRgbF(0.085f, 0.085f, 0.085f, 1.0f));
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.12f), 1));
    p.drawPath(path);
}

void ClipboardPopupView::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit hidden();
}
