#pragma once

#include <QDBusMessage>
#include <QList>
#include <QObject>

// Keeps the bus signals it was connected to (QDBusConnection::connect with SLOT(take(QDBusMessage))).
class BusSignals : public QObject {
    Q_OBJECT
public:
    QList<QDBusMessage> messages;
public slots:
    void take(const QDBusMessage& message) { messages << message; }
};
