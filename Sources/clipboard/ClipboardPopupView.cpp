#include "clipboard/ClipboardPopupView.h"

#include "clipboard/ClipboardTab.h"
#include "platform/files/Defaults.h"
#include "platform/x11/TranslucentWindow.h"
#include "ui/Look.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr double kRadius = 18;

QPainterPath card(const QRectF& r) {
    QPainterPath path;
    path.addRoundedRect(r, kRadius, kRadius);
    return path;
}
} // namespace

ClipboardPopupView::ClipboardPopupView(std::function<void()> done, QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    // Without a compositor the corners beyond the card are cut away.
    new TranslucentWindow(this,
                          [this]() -> std::optional<QRegion> { return TranslucentWindow::regionOf(card(rect())); });
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    setPalette(pal);
    // Outside the island, so the island's type is set here.
    setFont(Look::font(13, QFont::Normal, Look::design(Defaults::shared().stringOr("ui.font", "System"))));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 16, 14, 16);
    layout->addWidget(new ClipboardTab(std::move(done), this));
}

void ClipboardPopupView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border is drawn inside the card's edge.
    const QPainterPath path = card(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.fillPath(path, QColor::fromRgbF(0.085f, 0.085f, 0.085f, 1.0f));
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.12f), 1));
    p.drawPath(path);
}

void ClipboardPopupView::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit hidden();
}
