#include "core/Alerts.h"

#include "platform/x11/WindowActivation.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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
    for (const QString& b : buttons) {
        QPushButton* button = box.addButton(b, QMessageBox::AcceptRole);
        // Return answers with the first button wherever the focus went (a focused button would
        // otherwise take Return over).
        button->setAutoDefault(false);
        added << button;
    }
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
        // Esc answers as the last button does: the one that leaves things as they are.
        box.setEscapeButton(added.last());
    }
    // An accessory program has to come forward for the alert to take the keyboard: it asks for
    // that once the box is shown, with the time of the user's last press, rather than staying on
    // top of every window.
    // The request may come late, after a quick answer has hidden the box: asking then would show
    // it again.
    QTimer::singleShot(0, &box, [&box] {
        if (box.isVisible() && !box.isActiveWindow()) WindowActivation::activate(&box);
    });
    // The answer is kept as it is given: the box forgets its clicked button whenever it is shown.
    QAbstractButton* answered = nullptr;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&answered](QAbstractButton* b) { answered = b; });
    box.exec();
    // Closed by the window's close button: the same as the last button.
    const int index = int(added.indexOf(answered));
    return 1000 + int(index >= 0 ? index : std::max<qsizetype>(0, added.size() - 1));
}
