#!/usr/bin/env python3
"""Stands in for a busy desktop beside the idle bench: N processes holding M open files each.

Usage: hold-files.py PROCESSES FILES. Prints "ready" once all hold their files, then sleeps until
it is ended; its processes end with it."""
import ctypes
import os
import signal
import sys
import tempfile


def hold(files, folder):
    held = []
    for i in range(files):
        held.append(os.open(os.path.join(folder, str(i % 64)), os.O_RDONLY))
    while True:
        signal.pause()


def main():
    processes, files = int(sys.argv[1]), int(sys.argv[2])
    folder = tempfile.mkdtemp(prefix="hold-files-")
    for i in range(64):
        open(os.path.join(folder, str(i)), "w").close()
    children = []
    for _ in range(processes):
        pid = os.fork()
        if pid == 0:
            signal.signal(signal.SIGTERM, signal.SIG_DFL)
            # Ends with its parent, however that ends.
            ctypes.CDLL(None).prctl(1, signal.SIGTERM)
            hold(files, folder)
        children.append(pid)

    def end(*_):
        for pid in children:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for name in os.listdir(folder):
            os.unlink(os.path.join(folder, name))
        os.rmdir(folder)
        os._exit(0)

    signal.signal(signal.SIGTERM, end)
    signal.signal(signal.SIGINT, end)
    print("ready", flush=True)
    while True:
        signal.pause()


if __name__ == "__main__":
    main()
