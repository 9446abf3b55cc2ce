#!/usr/bin/python3
"""A small MPRIS player for tests: it owns org.mpris.MediaPlayer2.<name> on the session bus and
is driven by JSON commands on standard input, one per line:

  {"set": {"PlaybackStatus": "Playing", "Metadata": {"xesam:title": "T"}}, "emit": true}
  {"emit": ["Rate"], "burst": 3, "gap_ms": 20}     several PropertiesChanged, gap_ms apart
  {"seeked": 42000000}                              the Seeked signal
  {"release": true}                                 gives the name up
  {"stall_ms": 1500}                                answers nothing on the bus for that long

Typed values: {"$t": "u", "v": 5}. Otherwise str is s, bool b, int x, float d, list of str as;
"mpris:trackid" is an object path. It prints "ready <unique name>" once on the bus, one line per
Player method call ("call Next", "call Seek <offset>", "call SetPosition <track> <position>"),
"set <Name> <value>" for each property a client sets (Shuffle, LoopStatus), "emitted
<CLOCK_MONOTONIC ns>" after each PropertiesChanged it sends and "ok" when a command has been
carried out (a burst's later signals follow on their timers).
"""
import argparse
import json
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PROPS = "org.freedesktop.DBus.Properties"
PATH = "/org/mpris/MediaPlayer2"

TYPES = {
    "s": dbus.String, "o": dbus.ObjectPath, "b": dbus.Boolean, "d": dbus.Double,
    "x": dbus.Int64, "t": dbus.UInt64, "i": dbus.Int32, "u": dbus.UInt32,
    "n": dbus.Int16, "q": dbus.UInt16, "y": dbus.Byte,
}


def out(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def typed(key, value):
    if isinstance(value, dict) and "$t" in value:
        kind = value["$t"]
        if kind == "as":
            return dbus.Array([dbus.String(v) for v in value["v"]], signature="s")
        return TYPES[kind](value["v"])
    if key == "mpris:trackid":
        return dbus.ObjectPath(value)
    if isinstance(value, bool):
        return dbus.Boolean(value)
    if isinstance(value, int):
        return dbus.Int64(value)
    if isinstance(value, float):
        return dbus.Double(value)
    if isinstance(value, list):
        return dbus.Array([dbus.String(v) for v in value], signature="s")
    if isinstance(value, dict):
        return dbus.Dictionary({k: typed(k, v) for k, v in value.items()}, signature="sv")
    return dbus.String(value)


class Player(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.props = {
            "PlaybackStatus": dbus.String("Stopped"),
            "Rate": dbus.Double(1.0),
            "Position": dbus.Int64(0),
            "CanSeek": dbus.Boolean(False),
            "CanControl": dbus.Boolean(True),
            "Metadata": dbus.Dictionary({}, signature="sv"),
        }
        self.root = {"Identity": dbus.String("Fake Player")}

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == PLAYER and name in self.props:
            return self.props[name]
        if interface == ROOT and name in self.root:
            return self.root[name]
        raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == PLAYER:
            return dbus.Dictionary(self.props, signature="sv")
        if interface == ROOT:
            return dbus.Dictionary(self.root, signature="sv")
        return dbus.Dictionary({}, signature="sv")

    @dbus.service.method(PROPS, in_signature="ssv")
    def Set(self, interface, name, value):
        if interface != PLAYER or name not in ("Shuffle", "LoopStatus"):
            raise dbus.exceptions.DBusException("read only", name="org.freedesktop.DBus.Error.PropertyReadOnly")
        self.props[name] = value
        shown = str(bool(value)).lower() if isinstance(value, dbus.Boolean) else str(value)
        out("set %s %s" % (name, shown))

    @dbus.service.signal(PROPS, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    @dbus.service.signal(PLAYER, signature="x")
    def Seeked(self, position):
        pass

    @dbus.service.method(PLAYER)
    def PlayPause(self):
        out("call PlayPause")

    @dbus.service.method(PLAYER)
    def Next(self):
        out("call Next")

    @dbus.service.method(PLAYER)
    def Previous(self):
        out("call Previous")

    @dbus.service.method(PLAYER, in_signature="x")
    def Seek(self, offset):
        out("call Seek %d" % offset)

    @dbus.service.method(PLAYER, in_signature="ox")
    def SetPosition(self, track, position):
        out("call SetPosition %s %d" % (track, position))

    def emit(self, names):
        changed = {k: self.props[k] for k in names if k in self.props}
        self.PropertiesChanged(PLAYER, dbus.Dictionary(changed, signature="sv"), dbus.Array([], signature="s"))
        out("emitted %d" % time.monotonic_ns())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--name", default="fake")
    ap.add_argument("--no-name", action="store_true", help="stay on the bus without owning a player name")
    args = ap.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    player = Player(bus)
    well_known = None
    if not args.no_name:
        well_known = dbus.service.BusName(ROOT + "." + args.name, bus, do_not_queue=True)
    loop = GLib.MainLoop()

    def command(line):
        cmd = json.loads(line)
        for key, value in cmd.get("set", {}).items():
            player.props[key] = typed(key, value)
        for key, value in cmd.get("root", {}).items():
            player.root[key] = dbus.String(value)
        names = cmd.get("emit")
        if names:
            if names is True:
                names = list(cmd.get("set", {}).keys()) or ["PlaybackStatus"]
            count = int(cmd.get("burst", 1))
            gap = int(cmd.get("gap_ms", 0))
            player.emit(names)
            for i in range(1, count):
                GLib.timeout_add(gap * i, lambda: (player.emit(names), False)[1])
        if "seeked" in cmd:
            player.Seeked(dbus.Int64(cmd["seeked"]))
        if cmd.get("release"):
            release()
        if "stall_ms" in cmd:
            out("stalling")
            time.sleep(int(cmd["stall_ms"]) / 1000.0)

    def release():
        nonlocal well_known
        if well_known is not None:
            bus.release_name(ROOT + "." + args.name)
            well_known = None
            out("released")

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        line = line.strip()
        if line:
            try:
                command(line)
                out("ok")
            except Exception as e:  # a bad command is a test bug; say so and go on
                out("error %s" % e)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    out("ready %s" % bus.get_unique_name())
    loop.run()


if __name__ == "__main__":
    main()
