#include "desktop/SnapZonesView.h"

SnapZonesView::SnapZonesView(QWidget* parent) : QWidget(parent) {}
