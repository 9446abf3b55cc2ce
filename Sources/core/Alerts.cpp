#include "core/Alerts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
Alerts::Responder* g_responder = nullptr;
} // namespace

void Alerts::install(Responder* responder) { g_responder = responder; }

int Alerts::info(const QString& title, const QString& text, const QStringList& buttons) {
    if (g_responder) return g_responder->respond(title, text, buttons);
    QMessageBox box;
    box.setWindowTitle(QApplication::applicationName());
    box.setText(title);
    box.setInformativeText(text);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> added;
    for (const QString& b : buttons) added << box.addButton(b, QMessageBox::AcceptRole);
    if (!added.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    // An accessory program must come forward for the alert to take focus.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.raise();
    box.activateWindow();
    box.exec();
    const int index = int(added.indexOf(box.clickedButton()));
    return 1000 + std::max(0, index);
}
