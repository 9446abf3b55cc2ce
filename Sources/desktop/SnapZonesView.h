#pragma once

#include <QWidget>

// The snap zones shown while a window is dragged to the notch. Draws nothing yet.
class SnapZonesView : public QWidget {
    Q_OBJECT
public:
    explicit SnapZonesView(QWidget* parent = nullptr);
};
