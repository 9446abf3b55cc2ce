#pragma once

class QLayout;

// Empties a layout that a view refills from its model: nested layouts are emptied too, and their
// widgets hidden at once and deleted once control is back in the event loop, so a button may clear
// the list it sits in from its own click.
void clearLayout(QLayout* layout);
