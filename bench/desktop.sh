# Sourced by the running-program benches (idle-cpu.sh, music-cpu.sh): a private X server with a
# window manager and a session bus in $work, and what the program started as $app costs, read from
# /proc. The caller sets $work (a fresh folder with run/ in it) and kills what it started.

# Xvfb, openbox and a session bus at $work/run/bus; sets $display, $xvfb, $wm and $bus.
start_desktop() {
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
}

# Starts the program in the private session with $work as its home; sets $app.
start_program() {
    env DISPLAY="$display" HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
        XDG_CACHE_HOME="$work/.cache" XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus" \
        "$1" >"$work/log" 2>&1 &
    app=$!
}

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
# The family's command lines but the program's own, one a line.
children() {
    family | grep -vx "$app" | while read -r p; do tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | cut -c1-60; echo; done
}

# Lets the launch settle, then measures for $1 seconds; sets $ticks. Fails when the program ended.
measure() {
    sleep 10
    kill -0 "$app" 2>/dev/null || { echo "Lumbra ended before the measure:" >&2; tail -20 "$work/log" >&2; return 1; }
    snapshot >"$work/before"
    sleep "$1"
    snapshot >"$work/after"
    kill -0 "$app" 2>/dev/null || { echo "Lumbra ended during the measure:" >&2; tail -20 "$work/log" >&2; return 1; }
    ticks=$(used "$work/before" "$work/after")
}
