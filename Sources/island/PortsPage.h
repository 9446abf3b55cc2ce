#pragma once

#include <QWidget>

// The ports page of the header: listening ports and their processes. Draws nothing yet.
class PortsPage : public QWidget {
    Q_OBJECT
public:
    explicit PortsPage(QWidget* parent = nullptr);};
