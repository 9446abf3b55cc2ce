#pragma once

#include "support/OffMain.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// Another user at a local socket: curl run as nobody (or as us through env), off the main thread
// while its event loop turns. Needs root and /usr/bin/setpriv and /usr/bin/curl.
namespace SocketAsUser {

inline const QStringList kNobody{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
inline const QStringList kUs{"/usr/bin/env"};

// What the server answered: the body, empty when it closed without one.
inline QByteArray ask(const QStringList& as, const QString& socket, const QStringList& options, const QString& url) {
    return offMain([as, socket, options, url] {
        QProcess p;
        QStringList args = as;
        args << "/usr/bin/curl"
             << "-s"
             << "--max-time"
             << "20"
             << "--unix-socket" << socket << options << url;
        p.start(args.takeFirst(), args);
        p.waitForFinished(30000);
        return p.readAllStandardOutput();
    });
}

} // namespace SocketAsUser
