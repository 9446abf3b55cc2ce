/*
 * Passes Tab::Emoji to PlaceholderTab and adds nothing to it.
 */
#include "productivity/EmojiTab.h"

EmojiTab::EmojiTab(QWidget* parent) : PlaceholderTab(Tab::Emoji, parent) {}
