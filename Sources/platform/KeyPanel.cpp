#include "platform/KeyPanel.h"

KeyPanel::KeyPanel(Qt::WindowFlags extra, QWidget* parent) : QWidget(parent, kFlags | extra) {}
