#pragma once

#include "platform/session/Secret.h"

#include <QString>

// Whether a text is the login password of the user running this program, asked of PAM under the
// service "lumbra" (without a file of that name PAM uses its "other" rules, on Debian the common
// ones, so pam_unix). Blocking: pam_unix waits about two seconds after a wrong password, so call it
// on a worker, never on the main thread. Every failed check counts toward PAM's login limits.
namespace LoginPassword {

enum class Verdict {
    Accepted,
    Rejected,    // PAM said no: wrong password, unknown user, locked account
    Unavailable, // PAM could not be asked (no user name, no service, a module failing to load)
};

Verdict check(const Secret& password);

// The PAM configuration folder to read instead of the system's (tests with their own modules);
// empty puts the system's back. Set before any check runs.
void setConfigDir(const QString& dir);

} // namespace LoginPassword
