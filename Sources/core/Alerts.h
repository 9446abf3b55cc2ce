#pragma once

#include <QString>
#include <QStringList>

// The program's modal alerts.
namespace Alerts {
// Shows a modal alert and returns 1000 for the first button, 1001 for the second, ... Return
// answers with the first button; Esc or closing the window with the last.
int info(const QString& title, const QString& text, const QStringList& buttons);

// What answers an alert in place of the dialog (tests), with the same numbers.
class Responder {
public:
    virtual ~Responder() = default;
    virtual int respond(const QString& title, const QString& text, const QStringList& buttons) = 0;
};
// Installs a responder (not owned); nullptr restores the real dialog.
void install(Responder* responder);
} // namespace Alerts
