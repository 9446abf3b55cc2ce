#include "island/PeekView.h"

PeekView::PeekView(Activity::Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {}
