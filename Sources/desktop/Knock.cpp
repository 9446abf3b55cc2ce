#include "desktop/Knock.h"

Knock& Knock::shared() {
    static Knock* instance = new Knock;
    return *instance;
}

void Knock::sync() {}
