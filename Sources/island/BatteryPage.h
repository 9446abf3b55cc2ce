#pragma once

#include <QWidget>

// The battery page of the header: charge, health and the connected devices. Draws nothing yet.
class BatteryPage : public QWidget {
    Q_OBJECT
public:
    explicit BatteryPage(QWidget* parent = nullptr);};
