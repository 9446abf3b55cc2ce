#include "clipboard/ClipboardTab.h"

#include <utility>

ClipboardTab::ClipboardTab(std::function<void()> done, QWidget* parent)
    : PlaceholderTab(Tab::Clipboard, parent), m_done(std::move(done)) {}
