#include "clipboard/Shelf.h"

Shelf& Shelf::shared() {
    static Shelf* instance = new Shelf;
    return *instance;
}

void Shelf::add(const QList<QUrl>&) {}
