/*
 * Hands out the installed facility or, without one, a static base object whose methods return null
 * icons and do nothing, so callers need no null check.
 */
#include "core/Applications.h"

namespace {
Applications*& installed() {
    static Applications* applications = nullptr;
    return applications;
}
} // namespace

Applications& Applications::shared() {
    static Applications none;
    return installed() ? *installed() : none;
}

void Applications::install(Applications* applications) { installed() = applications; }

QImage Applications::runningIcon(const QString&) { return {}; }
QIcon Applications::icon(const QString&) { return {}; }
void Applications::activateNamed(const QString&) {}
void Applications::open(const QString&) {}
