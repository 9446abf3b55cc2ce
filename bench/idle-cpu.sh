#!/bin/sh
# Idle cost of the running program: Lumbra on a private X server with a window manager, the island
# closed and nothing changing, measured from /proc over a number of seconds (default 60).
# Usage: bench/idle-cpu.sh PATH/TO/Lumbra [SECONDS]
set -eu
program=${1:?usage: bench/idle-cpu.sh PATH/TO/Lumbra [SECONDS]}
seconds=${2:-60}
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$work/run" && chmod 700 "$work/run"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(cat "$work/display")"
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
env DISPLAY="$display" HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
    XDG_CACHE_HOME="$work/.cache" XDG_RUNTIME_DIR="$work/run" "$program" >"$work/log" 2>&1 &
app=$!
# Let the launch settle before measuring.
sleep 5
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
start=$(ticks)
sleep "$seconds"
end=$(ticks)
hz=$(getconf CLK_TCK)
used=$((end - start))
awk -v t="$used" -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle CPU: %d ticks of 1/%d s over %d s = %.3f %% of one core\n", t, hz, s, 100 * t / hz / s }'
