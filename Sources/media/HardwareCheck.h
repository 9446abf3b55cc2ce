#pragma once

#include <QString>

// The report of the "--hardware-check" mode: whether the audio, input and permission pieces work on
// this computer.
namespace HardwareCheck {
// Always returns a text, even when nothing could be checked.
QString report();
} // namespace HardwareCheck
