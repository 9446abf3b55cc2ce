#pragma once

#include <QWidget>

// The statistics page of the header: load, memory, temperatures and top processes. Draws nothing yet.
class StatsPage : public QWidget {
    Q_OBJECT
public:
    explicit StatsPage(QWidget* parent = nullptr);};
