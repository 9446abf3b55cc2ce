/*
 * Passes the process arguments to the lock saver and returns its exit code.
 */
#include "app/LockSaver.h"

int main(int argc, char** argv) { return LockSaver::main(argc, argv); }
