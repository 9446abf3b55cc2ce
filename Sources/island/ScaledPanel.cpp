#include "island/ScaledPanel.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>

#include <cmath>

ScaledPanel::ScaledPanel(QWidget* content, double scale, QWidget* parent)
    : QGraphicsView(parent), m_content(content), m_scale(scale) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent"));
    viewport()->setAutoFillBackground(false);
    setBackgroundBrush(Qt::NoBrush);

    // In a scene the content is a window of its own, and windows fill their background with the
    // palette's light window colour; the island's black must show through instead.
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* scene = new QGraphicsScene(this);
    scene->setBackgroundBrush(Qt::NoBrush);
    // Out of the widget tree, the content takes its font and colours from the scene.
    scene->setFont(font());
    scene->setPalette(palette());
    m_proxy = scene->addWidget(content);
    m_proxy->setScale(scale);
    setScene(scene);
    setContentSize(content->size());
}

void ScaledPanel::setContentSize(const QSize& size) {
    m_content->resize(size);
    const QSizeF shown(size.width() * m_scale, size.height() * m_scale);
    scene()->setSceneRect(QRectF(QPointF(0, 0), shown));
    setFixedSize(QSize(int(std::ceil(shown.width())), int(std::ceil(shown.height()))));
}
