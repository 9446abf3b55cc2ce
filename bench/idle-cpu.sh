#!/bin/sh
# Idle cost of the running program: Lumbra on a private X server with a window manager and a
# private session bus, the island closed and nothing changing, measured from /proc over a number of
# seconds (default 60). The program's children (the media helper) count with it: their CPU time,
# how many there are, and the resident memory of all of them together.
#
# Usage: bench/idle-cpu.sh [--settings FILE] [--load PROCESSESxFILES] PATH/TO/Lumbra [SECONDS]
#   --settings FILE  start with this settings file (bench/settings-everything.conf turns every
#                    optional subsystem on); default: a fresh home, default settings
#   --load NxM       run N other processes holding M open files each beside it (a busy desktop)
set -eu
settings=
load=
while [ $# -gt 0 ]; do
    case $1 in
    --settings) settings=${2:?--settings needs a file}; shift 2 ;;
    --load) load=${2:?--load needs PROCESSESxFILES}; shift 2 ;;
    --) shift; break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
program=${1:?usage: bench/idle-cpu.sh [--settings FILE] [--load NxM] PATH/TO/Lumbra [SECONDS]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/desktop.sh"
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
    [ -n "${holders:-}" ] && kill "$holders" 2>/dev/null || true
    [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null || true
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$work/run" "$work/.config/Lumbra" && chmod 700 "$work/run"
[ -n "$settings" ] && cp "$settings" "$work/.config/Lumbra/Lumbra.conf"
if [ -n "$load" ]; then
    python3 "$here/hold-files.py" "${load%x*}" "${load#*x}" >"$work/load" &
    holders=$!
    for _ in $(seq 100); do [ -s "$work/load" ] && break; sleep 0.1; done
fi
start_desktop
start_program "$program"

measure "$seconds"
children=$(children)
count=$(printf '%s' "$children" | grep -c . || true)
set -- $(memory)
hz=$(getconf CLK_TCK)
others=$(ls -d /proc/[0-9]* 2>/dev/null | wc -l)
awk -v t="$ticks" -v hz="$hz" -v s="$seconds" -v n="$count" -v rss="$1" -v pss="$2" -v procs="$others" \
    -v settings="${settings:-defaults}" -v beside="${load:-none}" 'BEGIN {
        printf "settings: %s, load beside it: %s, processes on the machine: %d\n", settings, beside, procs
        printf "idle CPU: %d ticks of 1/%d s over %d s = %.3f %% of one core (program and %d children)\n", t, hz, s, 100 * t / hz / s, n
        printf "resident memory: %.1f MB (proportional share %.1f MB), program and children\n", rss / 1024, pss / 1024
    }'
[ -n "$children" ] && printf '%s\n' "$children" | sed 's/^/  child: /'
exit 0
