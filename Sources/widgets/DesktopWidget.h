#pragma once

#include "ui/Look.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QPainter;

// The root view of a widget window: the content for its id filling it, the drag of its background
// and its context menu. Views over other features' models are handed in by the composition root;
// an id nobody provides shows the photo widget.
class DesktopWidget : public QWidget {
    Q_OBJECT
public:
    using Maker = std::function<QWidget*(QWidget* parent)>;

    // The corner radius every view draws its background inside; the window is cut to it.
    static constexpr double kCorner = 24;
    static constexpr Look::Design kRounded = Look::Design::Rounded;

    DesktopWidget(const QString& id, QWidget* parent = nullptr);
    QString id() const { return m_id; }
    QWidget* content() const { return m_content; }

    // Registers the view for an id (replacing an earlier one).
    static void provide(const QString& id, Maker maker);
    // The content view of an id.
    static QWidget* make(const QString& id, QWidget* parent);

    // The context menu: "Choose Photo or Folder…" for the photo widget only, then "Remove Widget".
    QMenu* menu(QWidget* parent);

    // Fills the background of a view inside the rounded corners.
    static void fillBackground(QPainter& painter, const QRectF& rect, const QBrush& brush);
    // The opaque dark grey most views stand on.
    static QColor background();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_id;
    QWidget* m_content = nullptr;
    std::optional<QPoint> m_grab;
};

// The small upper-case heading of the widget views: bold, 11 pixels.
// A plain text label of a widget view in a font and colour.
QLabel* widgetLabel(const QFont& font, const QColor& color, QWidget* parent);

class WidgetHeading : public QLabel {
    Q_OBJECT
public:
    WidgetHeading(const QString& text, const QColor& color, QWidget* parent = nullptr);
    void setHeading(const QString& text);
};
