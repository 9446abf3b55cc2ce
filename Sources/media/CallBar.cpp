#include "media/CallBar.h"

CallBar::CallBar(const Calls::Call& call, QWidget* parent) : QWidget(parent), m_call(call) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
