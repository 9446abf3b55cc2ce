#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A sidebar entry's label: a filled 22 px icon tile and the title, 32 px tall, inset 6 px at both
// sides. It takes no clicks itself; the button around it takes them on its whole rectangle.
class SidebarLabel : public QWidget {
    Q_OBJECT
public:
    SidebarLabel(const QString& icon, const QColor& color, const QString& title, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }

    static constexpr int kHeight = 32;
    static constexpr int kTile = 22;

private:
    QLabel* m_title;
};
