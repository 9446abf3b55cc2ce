/*
 * Passes Tab::Notes to PlaceholderTab and adds nothing to it.
 */
#include "productivity/NotesTab.h"

NotesTab::NotesTab(QWidget* parent) : PlaceholderTab(Tab::Notes, parent) {}
