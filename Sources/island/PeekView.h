#pragma once

#include "core/NotchModel.h"

#include <QWidget>

// The hover peek of the closed island: the mini player or the timer controls. Draws nothing yet.
class PeekView : public QWidget {
    Q_OBJECT
public:
    PeekView(Activity::Kind kind, QWidget* parent = nullptr);
    Activity::Kind kind() const { return m_kind; }

private:
    Activity::Kind m_kind;
};
