/*
 * Watches a connection through a socket notifier that drains it whenever it becomes readable,
 * which is also how a hang-up shows.
 */
#include "platform/net/PeerWatch.h"

#include <QSocketNotifier>

PeerWatch::PeerWatch(std::unique_ptr<UnixConnection> connection, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)) {
    if (!m_connection || m_connection->fd() < 0) return;
    m_notifier = new QSocketNotifier(qintptr(m_connection->fd()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        if (!m_connection || m_connection->drain() == UnixConnection::Peer::Here) return;
        // A closed socket stays readable, so an enabled notifier would fire over and over and
        // repeat the signal.
        m_notifier->setEnabled(false);
        emit gone();
    });
}

PeerWatch::~PeerWatch() { close(); }

void PeerWatch::close() {
    // The notifier lets go of the descriptor before it is closed.
    if (m_notifier) m_notifier->setEnabled(false);
    m_connection.reset();
}
