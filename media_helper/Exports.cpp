// The library's only two visible symbols. The loader calls them as functions without arguments;
// neither returns, so nothing of the interpreter runs after them.
#include "media_helper/Exports.h"

#include <unistd.h>

extern "C" {

__attribute__((visibility("default"))) void zorbel_media_stream() {
    try {
        zorbel::runStream();
    } catch (...) {}
    ::_exit(1);
}

__attribute__((visibility("default"))) void zorbel_media_send() {
    try {
        zorbel::runSend();
    } catch (...) {}
    ::_exit(1);
}

} // extern "C"
