#pragma once

#include <QGraphicsView>

class QGraphicsProxyWidget;

// Shows a widget scaled down about its top centre, still taking clicks, keys, hovers and drops: the
// open panel of the minimal layout. Transparent around the widget.
class ScaledPanel : public QGraphicsView {
    Q_OBJECT
public:
    ScaledPanel(QWidget* content, double scale, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    double scale() const { return m_scale; }
    // The content's unscaled size; the view takes that size times the scale.
    void setContentSize(const QSize& size);

private:
    QWidget* m_content;
    QGraphicsProxyWidget* m_proxy;
    double m_scale;
};
