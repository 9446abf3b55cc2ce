#pragma once

#include <QWidget>

class QPainter;

// The settings window's card: a rounded rectangle of faint white behind whatever it holds, with a
// hairline border inside its edge. It adds no inset: the content reaches its edges.
class SettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCard(QWidget* parent = nullptr);

    static constexpr double kRadius = 12;
    static void paint(QPainter& painter, const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
};
