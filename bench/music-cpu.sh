#!/bin/sh
# What the running program costs while music plays: Lumbra on a private X server with a window
# manager, a private session bus and a private sound server, a player on the bus saying it plays
# while a generated tune plays on the server's output, the island closed with the music pill and
# its bars following the sound. Measured from /proc over a number of seconds (default 30), the
# program's children (the media helper) with it. The player and the sound server do not count.
#
# Usage: bench/music-cpu.sh [--settings FILE] [--compositor] [--shot FILE.png] [--pid-file FILE] PATH/TO/Lumbra [SECONDS]
#   --settings FILE  start with this settings file; default: a fresh home, default settings
#   --compositor     run a compositor (xcompmgr): the island is then a translucent window
#   --shot FILE      a screenshot of the screen at the end, to see the pill and its bars
#   --pid-file FILE  the program's process id, written once it started (to profile this run)
set -eu
settings=
compositor=
shot=
pidfile=
while [ $# -gt 0 ]; do
    case $1 in
    --settings) settings=${2:?--settings needs a file}; shift 2 ;;
    --compositor) compositor=1; shift ;;
    --shot) shot=${2:?--shot needs a file}; shift 2 ;;
    --pid-file) pidfile=${2:?--pid-file needs a file}; shift 2 ;;
    --) shift; break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
program=${1:?usage: bench/music-cpu.sh [--settings FILE] [--compositor] [--shot FILE.png] [--pid-file FILE] PATH/TO/Lumbra [SECONDS]}
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/desktop.sh"
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
    [ -n "${tune:-}" ] && kill "$tune" 2>/dev/null || true
    [ -n "${player:-}" ] && kill "$player" 2>/dev/null || true
    [ -n "${pulse:-}" ] && kill "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null || true
    [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null || true
    [ -n "${composite:-}" ] && kill "$composite" 2>/dev/null || true
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$work/run/pulse" "$work/.config/Lumbra" && chmod 700 "$work/run"
[ -n "$settings" ] && cp "$settings" "$work/.config/Lumbra/Lumbra.conf"
start_desktop
if [ -n "$compositor" ]; then
    DISPLAY=$display xcompmgr >/dev/null 2>&1 &
    composite=$!
fi

# The sound server at the runtime folder's usual socket, where the program looks for it, with one
# silent output that plays in real time.
unset PULSE_SERVER
env HOME="$work" XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS= pulseaudio -n --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --system=no --realtime=no --high-priority=no --log-target=stderr \
    -L "module-null-sink sink_name=speakers sink_properties=device.description=Speakers" \
    -L "module-native-protocol-unix socket=$work/run/pulse/native auth-anonymous=1" 2>"$work/pulse.log" &
pulse=$!
server="unix:$work/run/pulse/native"
for _ in $(seq 100); do PULSE_SERVER=$server pactl info >/dev/null 2>&1 && break; sleep 0.1; done
PULSE_SERVER=$server pactl set-default-sink speakers

# A tune of 120 beats a minute: a kick on the beat, a chord changing every bar, a hi-hat between
# beats, so every band of the meter moves. Eight seconds made once, repeated for the whole run.
python3 - "$work/tune.wav" $((seconds + 40)) <<'EOF'
import math, random, struct, sys, wave
rate, bar = 44100, 8
random.seed(7)
chords = [(220.0, 277.2, 329.6), (196.0, 246.9, 293.7), (174.6, 220.0, 261.6), (196.0, 246.9, 311.1)]
frames = bytearray()
for i in range(rate * bar):
    t = i / rate
    beat = t % 0.5
    kick = math.exp(-beat * 18) * math.sin(2 * math.pi * (50 + 60 * math.exp(-beat * 30)) * beat)
    hat = (random.uniform(-1, 1) * math.exp(-(t + 0.25) % 0.5 * 60)) if beat >= 0.25 else 0.0
    chord = sum(math.sin(2 * math.pi * f * t) for f in chords[int(t / 2) % 4]) / 3
    v = 0.45 * kick + 0.25 * chord * (0.6 + 0.4 * math.cos(math.pi * t)) + 0.15 * hat
    s = int(max(-1.0, min(1.0, v)) * 30000)
    frames += struct.pack("<hh", s, s)
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    for _ in range(int(sys.argv[2]) // bar + 1):
        w.writeframes(frames)
EOF
PULSE_SERVER=$server paplay --client-name=Tune "$work/tune.wav" 2>"$work/tune.log" &
tune=$!

# The player on the bus, held open through a pipe so it lives until the end.
mkfifo "$work/player.in"
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus" /usr/bin/python3 "$here/../tests/peers/fake_mpris_player.py" \
    --name bench <"$work/player.in" >"$work/player.out" 2>&1 &
player=$!
exec 7>"$work/player.in"
for _ in $(seq 100); do grep -q '^ready' "$work/player.out" && break; sleep 0.1; done
grep -q '^ready' "$work/player.out" || { echo "the player did not start:" >&2; cat "$work/player.out" >&2; exit 1; }
echo '{"set": {"PlaybackStatus": "Playing", "CanSeek": true, "Metadata": {"mpris:trackid": "/bench/1",
 "xesam:title": "Generated Tune", "xesam:artist": ["The Bench"], "xesam:album": "Tones",
 "mpris:length": 600000000}}, "emit": true}' | tr -d '\n' >&7
echo >&7

# A grey desktop, so the black pill shows on the screenshot.
[ -n "$shot" ] && DISPLAY=$display xsetroot -solid '#5f6f80'
start_program "$program"
[ -n "$pidfile" ] && echo "$app" >"$pidfile"
measure "$seconds"
children=$(children)
count=$(printf '%s' "$children" | grep -c . || true)
# The bars follow the sound only while their meter records the output.
meter=no
PULSE_SERVER=$server pactl list source-outputs 2>/dev/null | grep -q 'Lumbra Bars' && meter=yes
[ -n "$shot" ] && DISPLAY=$display import -window root "$shot"
set -- $(memory)
hz=$(getconf CLK_TCK)
awk -v t="$ticks" -v hz="$hz" -v s="$seconds" -v n="$count" -v rss="$1" -v meter="$meter" -v composited="$([ -n "$compositor" ] && echo yes || echo no)" \
    -v settings="${settings:-defaults}" 'BEGIN {
        printf "settings: %s, compositor: %s, the bars'\'' meter recording: %s\n", settings, composited, meter
        printf "music CPU: %d ticks of 1/%d s over %d s = %.3f %% of one core (program and %d children)\n", t, hz, s, 100 * t / hz / s, n
        printf "resident memory: %.1f MB, program and children\n", rss / 1024
    }'
[ -n "$children" ] && printf '%s\n' "$children" | sed 's/^/  child: /'
[ "$meter" = yes ] || { echo "the bars' meter did not record: the figure is not of the live bars" >&2; exit 1; }
exit 0
