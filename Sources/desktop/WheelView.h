#pragma once

#include "desktop/WheelApp.h"

#include <QIcon>
#include <QPointF>
#include <QWidget>

#include <optional>

// The launcher wheel's face: a dark disc 340 across with the applications on a ring of radius 124,
// the first at the top and the others clockwise, and the hovered one's name in the middle.
class WheelView : public QWidget {
    Q_OBJECT
public:
    explicit WheelView(QList<WheelApp> apps, QWidget* parent = nullptr);

    static constexpr int kSize = 340;
    static constexpr double kRadius = 124;
    // Where item `index` of `count` sits, in the view's coordinates.
    static QPointF itemCentre(int index, int count);

    const QList<WheelApp>& apps() const { return m_apps; }
    std::optional<QString> hovered() const { return m_hovered; }
    // The centre label: the hovered entry's name, else "Launcher".
    QString centreText() const;
    // An entry's icon: its desktop entry's (a file or a name in the icon theme), else for a running
    // program without one the theme's icon named like the program (its window class), as panels
    // show it; null when none is found and the entry shows its initial.
    static QIcon iconFor(const WheelApp& app);

signals:
    void clicked(const WheelApp& app);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The item under a point, as an index.
    std::optional<int> itemAt(QPointF p) const;

    QList<WheelApp> m_apps;
    QList<QIcon> m_icons; // looked up once, not on every frame
    std::optional<QString> m_hovered;
};
