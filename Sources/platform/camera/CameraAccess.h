#pragma once

#include <QString>

// Whether this user may use the camera. Linux asks no permission: a camera whose device node the
// user cannot open is a refusal; no camera at all leaves nothing to refuse.
namespace CameraAccess {

enum class Status { Authorised, Denied };

// The first /dev/videoN under `devRoot`, opened and closed again (opening starts no capture).
Status status(const QString& devRoot = QStringLiteral("/dev"));
// Whether there is any camera device (/dev/videoN) under `devRoot`, usable or not.
bool present(const QString& devRoot = QStringLiteral("/dev"));
// The rule: a device that exists but refuses this user (EACCES, EPERM) is denied.
Status fromOpen(bool exists, int error);

} // namespace CameraAccess
