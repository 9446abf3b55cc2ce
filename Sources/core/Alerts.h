#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The program's modal alerts.
namespace Alerts {
// Shows a modal alert and returns 1000 for the first button, 1001 for the second, ...
int info(const QString& title, const QString& text, const QStringList& buttons);

// Tests and diagnostic runs answer alerts without a window; nullptr restores the real dialog.
using Responder = std::function<int(const QString& title, const QString& text, const QStringList& buttons)>;
void setResponder(Responder responder);
} // namespace Alerts
