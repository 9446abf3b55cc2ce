#pragma once

#include "core/Alerts.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the program's alerts without a window while it lives: keeps what each one asked and gives
// the queued answers in order, then `otherwise`.
struct ScriptedAlerts : Alerts::Responder {
    struct Asked {
        QString title;
        QString text;
        QStringList buttons;
    };
    ScriptedAlerts() { Alerts::install(this); }
    ~ScriptedAlerts() override { Alerts::install(nullptr); }
    ScriptedAlerts(const ScriptedAlerts&) = delete;
    ScriptedAlerts& operator=(const ScriptedAlerts&) = delete;

    int respond(const QString& title, const QString& text, const QStringList& buttons) override {
        asked.append({title, text, buttons});
        return answers.isEmpty() ? otherwise : answers.takeFirst();
    }
    QStringList titles() const {
        QStringList out;
        for (const Asked& a : asked) out << a.title;
        return out;
    }

    QList<Asked> asked;
    QList<int> answers;
    int otherwise = 1000;
};
