#pragma once

#include "media/Calls.h"

#include <QWidget>

// The bar of the call in progress, between the header and the body of the open panel: the call's
// application, its duration and the microphone controls. Draws nothing yet and takes no height.
class CallBar : public QWidget {
    Q_OBJECT
public:
    explicit CallBar(const Calls::Call& call, QWidget* parent = nullptr);

    const Calls::Call& call() const { return m_call; }
    QSize sizeHint() const override { return {0, 0}; }

private:
    Calls::Call m_call;
};
