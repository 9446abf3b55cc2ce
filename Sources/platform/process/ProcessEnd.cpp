/*
 * Leaves through _exit, which hands the status straight to the kernel.
 */
#include "platform/process/ProcessEnd.h"

#include <unistd.h>

void endProcessNow(int status) { ::_exit(status); }
