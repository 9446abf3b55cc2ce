#pragma once

#include <QWidget>

// The open panel's top row: the tab strip, the pinned applications, the battery capsule and the
// header buttons. Draws nothing yet and takes no height.
class Header : public QWidget {
    Q_OBJECT
public:
    explicit Header(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {0, 0}; }
};
