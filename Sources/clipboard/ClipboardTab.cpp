#include "clipboard/ClipboardTab.h"

#include <utility>

ClipboardTab::ClipboardTab(std::function<void()> done, QWidget* parent) : QWidget(parent), m_done(std::move(done)) {}
