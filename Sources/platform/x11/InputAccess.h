#pragma once

// What the X server lets this program do with input, asked on a connection of its own (for modes
// that run without a Qt platform connection). Without a display every answer is no.
namespace InputAccess {

struct Facts {
    bool post = false;  // synthetic input can be posted (XTest)
    bool watch = false; // input can be watched (XInput 2)
    bool grab = false;  // the keyboard could be taken from everybody else (and was let go at once)
};

Facts probe();

} // namespace InputAccess
