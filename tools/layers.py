#!/usr/bin/env python3
"""Folder-level include arrows of Sources/ against the layer order.

The layers, bottom first: platform, core, ui, the feature folders, island, selftest and scenes, app. An include may
point down or stay in its folder. Prints every arrow that points up, every arrow from one feature
folder to another, and a count of each; exits 1 when an arrow points up (with --across, also when
one feature includes another).

  python3 tools/layers.py [--across] [--all] [SOURCES]
"""
import argparse
import collections
import os
import re
import sys

BOTTOM = ["platform", "core", "ui"]
FEATURES = {"media", "monitors", "clipboard", "calendar", "timer", "quicktools", "agents", "home", "trackers",
            "tools", "notifications", "lockscreen", "widgets", "desktop", "settings", "diagnostics"}
# The self-test's checks and the snapshot scenes share one floor between the frame and the root.
TOP = ["island", ("selftest", "scenes"), "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"', re.M)


def rank(folder):
    if folder in BOTTOM:
        return BOTTOM.index(folder)
    if folder in FEATURES:
        return len(BOTTOM)
    for i, floor in enumerate(TOP):
        if folder == floor or (isinstance(floor, tuple) and folder in floor):
            return len(BOTTOM) + 1 + i
    return None


def arrows(root):
    """(from, to) folder pairs with their include counts, for folders with a known layer."""
    found = collections.Counter()
    for folder in sorted(os.listdir(root)):
        if rank(folder) is None:
            continue
        for here, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(here, name), encoding="utf-8", errors="replace") as f:
                    for target in INCLUDE.findall(f.read()):
                        if target != folder and rank(target) is not None:
                            found[(folder, target)] += 1
    return found


def main():
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument("--across", action="store_true", help="fail on feature-to-feature arrows too")
    options.add_argument("--all", action="store_true", help="print the downward arrows as well")
    options.add_argument("sources", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "Sources"))
    args = options.parse_args()

    up = collections.Counter()
    across = collections.Counter()
    for (a, b), n in sorted(arrows(args.sources).items()):
        if rank(b) > rank(a):
            up[(a, b)] = n
            kind = "up"
        elif a in FEATURES and b in FEATURES:
            across[(a, b)] = n
            kind = "across"
        else:
            kind = "down"
        if kind != "down" or args.all:
            print(f"{kind}: {a} -> {b} ({n})")
    print(f"upward arrows: {len(up)} ({sum(up.values())} includes); "
          f"feature-to-feature arrows: {len(across)} ({sum(across.values())} includes)")
    return 1 if up or (args.across and across) else 0


if __name__ == "__main__":
    sys.exit(main())
