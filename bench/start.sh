#!/bin/sh
# Start time and memory: exec → the closed island mapped with its shape (input or bounding), against
# a bare Qt translucent window started the same way in the same run, on a private X server with a window
# manager and a private session bus, each start from a fresh home. Rounds alternate the two programs;
# the medians are compared. Resident memory is the program's and its children's (the media helper)
# after a few seconds of rest.
# Usage: bench/start.sh [--settings FILE] [--rounds N] [--program FILE] BUILD_FOLDER
#   --settings FILE  start Lumbra with this settings file (bench/settings-everything.conf turns every
#                    optional subsystem on); default: a fresh home, default settings
#   --program FILE   time this Lumbra (another build of it) in place of BUILD_FOLDER/Lumbra
set -eu
settings=
rounds=7
program=
while [ $# -gt 1 ]; do
    case $1 in
    --settings) settings=$(realpath "${2:?--settings needs a file}"); shift 2 ;;
    --rounds) rounds=${2:?--rounds needs a number}; shift 2 ;;
    --program) program=$(realpath "${2:?--program needs a file}"); shift 2 ;;
    *) break ;;
    esac
done
build=$(realpath "${1:?usage: bench/start.sh [--settings FILE] [--rounds N] [--program FILE] BUILD_FOLDER}")
program=${program:-$build/Lumbra}
for tool in "$program" "$build/lumbra_bare_window" "$build/lumbra_map_wait"; do
    [ -x "$tool" ] || { echo "missing $tool: build it first" >&2; exit 1; }
done
work=$(mktemp -d)
cleanup() {
    [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null || true
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(cat "$work/display")"
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
dbus-daemon --session --nofork --print-address=4 4>"$work/bus" >/dev/null 2>&1 &
bus=$!
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
sleep 1

# One start in a fresh home of Lumbra or the bare window; prints "mapped_ms=… rss_kb=… processes=…".
once() {
    home="$work/home"
    rm -rf "$home" && mkdir -p "$home/run" "$home/.config/Lumbra" && chmod 700 "$home/run"
    [ "$1" = Lumbra ] && [ -n "$settings" ] && cp "$settings" "$home/.config/Lumbra/Lumbra.conf"
    shaped=
    [ "$1" = Lumbra ] && shaped=--shaped
    env DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")" HOME="$home" \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
        XDG_RUNTIME_DIR="$home/run" "$build/lumbra_map_wait" $shaped --rest "$2" -- \
        "$([ "$1" = Lumbra ] && echo "$program" || echo "$build/$1")" 2>>"$work/errors"
}

# A first start of each warms the page cache; it is not counted.
once lumbra_bare_window 0 >/dev/null || true
once Lumbra 0 >/dev/null || true
for round in $(seq "$rounds"); do
    once lumbra_bare_window 0 >>"$work/bare" || echo "round $round: the bare window did not map" >&2
    once Lumbra 0 >>"$work/lumbra" || echo "round $round: the island did not map" >&2
done
# Memory once, after the program has rested.
once Lumbra 5 >"$work/lumbra-rest" || true
once lumbra_bare_window 5 >"$work/bare-rest" || true

median() { sed -n 's/.*mapped_ms=\([0-9.]*\).*/\1/p' "$1" | sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print 0}'; }
field() { sed -n "s/.*$2=\([0-9]*\).*/\1/p" "$1" | head -1; }
bare=$(median "$work/bare")
lumbra=$(median "$work/lumbra")
awk -v b="$bare" -v l="$lumbra" -v n="$rounds" -v s="${settings:-defaults}" -v p="$program" \
    -v lr="$(field "$work/lumbra-rest" rss_kb)" -v lp="$(field "$work/lumbra-rest" processes)" \
    -v br="$(field "$work/bare-rest" rss_kb)" 'BEGIN {
    printf "program: %s, settings: %s, %d rounds (medians)\n", p, s, n
    printf "exec to mapped: Lumbra %.1f ms (closed island with its shape), bare Qt window %.1f ms\n", l, b
    if (b > 0) printf "start ratio: %.2f x\n", l / b
    printf "resident after 5 s: Lumbra %.1f MB in %d processes, bare Qt window %.1f MB\n", lr / 1024, lp, br / 1024
}'
if [ -s "$work/errors" ]; then sed 's/^/  /' "$work/errors" | sort -u | head -5 >&2; fi
