#pragma once

#include <QByteArray>
#include <QtGlobal>

struct xcb_connection_t;

// The X server behind the program's keyboard facilities. Production code uses Qt's own connection,
// which exists only when the program runs on the xcb platform; under offscreen or Wayland there is
// none and every X11 facility reports itself unavailable. Tests can open a connection of their own
// to a private server.
namespace X11Connection {

// Qt's connection when the platform is xcb, else nullptr.
xcb_connection_t* qt();

// A new connection to that display (empty: $DISPLAY); nullptr when it fails. Close it with close().
xcb_connection_t* open(const QByteArray& display = {});
void close(xcb_connection_t* connection);

// The root window of the connection's first screen; 0 without a connection.
quint32 root(xcb_connection_t* connection);

// The server offers the extension (the answer is cached per connection by xcb).
bool hasXTest(xcb_connection_t* connection);
bool hasXInput(xcb_connection_t* connection);

// The first keycode that carries the keysym in the current keyboard mapping, 0 for none.
quint8 keycodeFor(xcb_connection_t* connection, quint32 keysym);

// The modifier bit that Num Lock sets in key states; Mod2 when the mapping does not say.
quint16 numLockMask(xcb_connection_t* connection);

} // namespace X11Connection
