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
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(cat "$work/display")"
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/run/bus" --print-address=3 \
    3>"$work/bus" >/dev/null 2>&1 &
bus=$!
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
sleep 1
env DISPLAY="$display" HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
    XDG_CACHE_HOME="$work/.cache" XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus" \
    "$program" >"$work/log" 2>&1 &
app=$!

# The program and every process below it.
family() {
    cat /proc/[0-9]*/stat 2>/dev/null | awk -v root="$app" '
        { split($0, f, ") "); split(f[2], g, " "); parent[$1] = g[2] }
        END {
            keep[root] = 1; grew = 1
            while (grew) { grew = 0; for (p in parent) if (!(p in keep) && (parent[p] in keep)) { keep[p] = 1; grew = 1 } }
            for (p in keep) print p
        }'
}
# CPU ticks of each of the family ("pid start-time ticks"), and the time of children the program
# already reaped as pid 0.
snapshot() {
    for p in $(family); do
        awk -v p="$p" '{ sub(/^.*\) /, ""); print p, $20, $12 + $13 }' "/proc/$p/stat" 2>/dev/null || true
    done
    awk '{ sub(/^.*\) /, ""); print 0, 0, $14 + $15 }' "/proc/$app/stat"
}
# Ticks between two snapshots: what each process that lived through both used, and all of what a
# process that came later used. One that ended between them loses what it used after the first.
used() {
    awk 'FNR == NR { before[$1 " " $2] = $3; next } { t += $3 - (($1 " " $2) in before ? before[$1 " " $2] : 0) } END { print t }' "$1" "$2"
}
# Resident kilobytes of the family: the plain sum and the proportional share of shared pages.
memory() {
    rss=0
    pss=0
    for p in $(family); do
        r=$(awk '/^VmRSS:/ { print $2 }' "/proc/$p/status" 2>/dev/null) || continue
        s=$(awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null) || s=0
        rss=$((rss + ${r:-0}))
        pss=$((pss + ${s:-0}))
    done
    echo "$rss $pss"
}

# Let the launch settle before measuring.
sleep 10
kill -0 "$app" 2>/dev/null || { echo "Lumbra ended before the measure:" >&2; tail -20 "$work/log" >&2; exit 1; }
snapshot >"$work/before"
sleep "$seconds"
snapshot >"$work/after"
kill -0 "$app" 2>/dev/null || { echo "Lumbra ended during the measure:" >&2; tail -20 "$work/log" >&2; exit 1; }
children=$(family | grep -vx "$app" | while read -r p; do tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | cut -c1-60; echo; done)
count=$(printf '%s' "$children" | grep -c . || true)
set -- $(memory)
hz=$(getconf CLK_TCK)
others=$(ls -d /proc/[0-9]* 2>/dev/null | wc -l)
awk -v t="$(used "$work/before" "$work/after")" -v hz="$hz" -v s="$seconds" -v n="$count" -v rss="$1" -v pss="$2" -v procs="$others" \
    -v settings="${settings:-defaults}" -v beside="${load:-none}" 'BEGIN {
        printf "settings: %s, load beside it: %s, processes on the machine: %d\n", settings, beside, procs
        printf "idle CPU: %d ticks of 1/%d s over %d s = %.3f %% of one core (program and %d children)\n", t, hz, s, 100 * t / hz / s, n
        printf "resident memory: %.1f MB (proportional share %.1f MB), program and children\n", rss / 1024, pss / 1024
    }'
[ -n "$children" ] && printf '%s\n' "$children" | sed 's/^/  child: /'
exit 0
