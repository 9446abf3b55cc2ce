#include "monitors/Weather.h"

Weather& Weather::shared() {
    static Weather* instance = new Weather;
    return *instance;
}

void Weather::refresh() {}
