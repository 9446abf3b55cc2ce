#pragma once

#include <QWidget>

// The island's root view, hosted by the notch panel. It watches the island model and the feature
// models itself. Draws nothing yet: the panel stays clear.
class NotchView : public QWidget {
    Q_OBJECT
public:
    explicit NotchView(QWidget* parent = nullptr);
};
