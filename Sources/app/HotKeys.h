#pragma once

#include <QStringList>
#include <QtGlobal>

class HotKeyGrabber;

// The global keyboard shortcuts: every "shortcut." setting registered as a system-wide hot key that
// runs its action even while another program is in front.
namespace HotKeys {

// Drops every registration and registers every stored shortcut again, in binding order. An empty,
// missing or unparsable setting, a combination that cannot be had, or an action that is not built
// yet leaves its action unbound. A combination another program holds is never silently dead: its
// settings key goes into TakenShortcuts (its row shows it taken) and the island says so, once per
// combination ("Alt+Space is used by another program").
void reload();
// Says on the island which stored combinations, not said before, another program holds.
void reportTaken();
int reloadCount();
// Lets go of every registration until the next reload (while a new combination is typed in).
void release();

// The settings keys in binding order: the sixteen named actions, then one per tab.
const QStringList& keys();
// The hot-key id a settings key holds since the last reload, 0 for none. Ids run 1, 2, 3, ... in
// binding order among the keys that got one.
quint32 idFor(const QString& key);

// What a pressed hot key does: queues its action on the main event loop. Unknown ids do nothing.
void pressed(quint32 id);

// Replaces the X11 key grabs (tests); nullptr puts them back. Takes effect at the next reload.
void installGrabber(HotKeyGrabber* grabber);

} // namespace HotKeys
