#!/usr/bin/python3
"""A tray item for tests: it owns a bus name and serves org.kde.StatusNotifierItem at
/StatusNotifierItem with the properties given as JSON:

  {"Id": "mail", "Title": "", "IconName": "mail-unread", "ToolTip": "Inbox"}

"ToolTip" is the tool tip's title (the property is left out when the key is). It prints
"ready <unique name>" once on the bus and "activate <x> <y>" for each Activate call. With
--silent it takes the name and then never answers anything.
"""
import argparse
import json
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

ITEM = "org.kde.StatusNotifierItem"
PROPS = "org.freedesktop.DBus.Properties"
PATH = "/StatusNotifierItem"


def out(text):
    print(text, flush=True)


class Item(dbus.service.Object):
    def __init__(self, bus, props):
        super().__init__(bus, PATH)
        self.props = props

    def values(self):
        v = {}
        for key in ("Id", "Title", "IconName", "Category", "Status"):
            if key in self.props:
                v[key] = dbus.String(self.props[key])
        if "ToolTip" in self.props:
            v["ToolTip"] = dbus.Struct(
                (dbus.String(""), dbus.Array([], signature="(iiay)"), dbus.String(self.props["ToolTip"]),
                 dbus.String("")), signature="sa(iiay)ss")
        return v

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        values = self.values()
        if name not in values:
            raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.UnknownProperty")
        return values[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.values() if interface == ITEM else {}

    @dbus.service.method(ITEM, in_signature="ii", out_signature="")
    def Activate(self, x, y):
        out("activate %d %d" % (x, y))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--name", required=True)
    parser.add_argument("--props", default="{}")
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()
    if args.silent:
        bus = dbus.SessionBus()
        bus.request_name(args.name)
        out("ready " + bus.get_unique_name())
        time.sleep(120)  # no main loop: calls queue up and are never answered
        return
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    bus.request_name(args.name)
    Item(bus, json.loads(args.props))
    out("ready " + bus.get_unique_name())
    GLib.MainLoop().run()


if __name__ == "__main__":
    sys.exit(main())
