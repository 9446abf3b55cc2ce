#pragma once

class QScrollArea;
class QWidget;

// A vertical scroll view for island content: no frame, no background of its own, a thin white
// indicator, never a horizontal bar. Takes the content widget.
QScrollArea* islandScrollArea(QWidget* content, QWidget* parent);
