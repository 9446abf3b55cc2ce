#include "monitors/Net.h"

Net& Net::shared() {
    static Net* instance = new Net;
    return *instance;
}

void Net::poll() {}

void Net::sample() {}
