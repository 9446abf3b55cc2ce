/*
 * Picks Evolution Data Server as the store; the base's own completeTask() answers false at once,
 * storing nothing.
 */
#include "platform/session/DesktopCalendars.h"

#include "platform/session/EdsCalendars.h"

std::unique_ptr<DesktopCalendars> DesktopCalendars::create(QObject* parent) {
    return std::make_unique<EdsCalendars>(parent);
}

void DesktopCalendars::completeTask(const QString&, const QString&, const QDateTime&, std::function<void(bool)> done) {
    done(false);
}
