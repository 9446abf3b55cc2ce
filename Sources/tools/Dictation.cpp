#include "tools/Dictation.h"

Dictation& Dictation::shared() {
    static Dictation* instance = new Dictation;
    return *instance;
}

void Dictation::syncFn() {}

void Dictation::toggle() {}
