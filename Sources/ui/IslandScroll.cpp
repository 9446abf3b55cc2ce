/*
 * Builds and styles a scroll area in one go; the caller gets it back ready to place, with the
 * content already inside.
 */
#include "ui/IslandScroll.h"

#include <QScrollArea>
#include <QScrollBar>

QScrollArea* islandScrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which matters because there is no horizontal bar
    // to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    // Set on the bar alone, since a style sheet on the scroll area would cascade into the content.
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,64); border-radius: 3px; min-height: 20px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    // From here on the scroll area owns the content and deletes it with itself.
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    return scroll;
}
