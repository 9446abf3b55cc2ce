#include "productivity/Agenda.h"

Agenda& Agenda::shared() {
    static Agenda* instance = new Agenda;
    return *instance;
}

void Agenda::start() {}

void Agenda::reload() {}

void Agenda::joinNext() {}
