#include "platform/session/Gnote.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QThread>

namespace Gnote {

namespace {

const QString kPath = QStringLiteral("/org/gnome/Gnote/RemoteControl");
const QString kInterface = QStringLiteral("org.gnome.Gnote.RemoteControl");
constexpr int kMostTitle = 100;
constexpr int kMostNumbers = 20;

QDBusMessage call(const QDBusConnection& bus, const QString& method, const QVariantList& args, int timeoutMs) {
    QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(kService), kPath, kInterface, method);
    m.setArguments(args);
    // A gnote the bus has just started owns its name a moment before its remote control is there.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QDBusMessage reply = bus.call(m, QDBus::Block, int(qMax<qint64>(1, deadline.remainingTime())));
        const QString error = reply.errorName();
        const bool starting = error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
                              error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
                              error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
        if (!starting || deadline.remainingTime() < 200) return reply;
        QThread::msleep(100);
    }
}

} // namespace

bool available(const QDBusConnection& bus) {
    QDBusConnectionInterface* dbus = bus.isConnected() ? bus.interface() : nullptr;
    if (!dbus) return false;
    if (dbus->isServiceRegistered(QString::fromLatin1(kService))) return true;
    const QDBusReply<QStringList> activatable = dbus->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(QString::fromLatin1(kService));
}

QString title(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.left(trimmed.indexOf(QLatin1Char('\n'))).trimmed().left(kMostTitle).trimmed();
}

QString contents(const QString& text, const QString& madeTitle) {
    const QString trimmed = text.trimmed();
    const qsizetype firstBreak = trimmed.indexOf(QLatin1Char('\n'));
    const QString firstLine = trimmed.left(firstBreak).trimmed();
    // A first line longer than a title keeps its words: what the title left out opens the body.
    QStringList lines{madeTitle};
    const QString overflow = firstLine.mid(title(text).size()).trimmed();
    if (!overflow.isEmpty()) lines << overflow;
    if (firstBreak >= 0) lines << trimmed.mid(firstBreak + 1);
    return lines.join(QLatin1Char('\n'));
}

Saved save(const QDBusConnection& bus, const QString& text, int timeoutMs) {
    Saved out;
    const QString base = title(text);
    if (base.isEmpty()) return out;
    if (!available(bus)) {
        out.outcome = Outcome::NotInstalled;
        return out;
    }
    // gnote answers "" for a title another note has.
    QString made;
    for (int n = 1; n <= kMostNumbers && out.uri.isEmpty(); ++n) {
        made = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QDBusMessage reply = call(bus, QStringLiteral("CreateNamedNote"), {made}, timeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            // Not a taken title: gnote could not be started, or did not answer.
            if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
                out.outcome = Outcome::NotInstalled;
            return out;
        }
        out.uri = reply.arguments().value(0).toString();
    }
    if (out.uri.isEmpty()) return out;
    const QDBusMessage set = call(bus, QStringLiteral("SetNoteContents"), {out.uri, contents(text, made)}, timeoutMs);
    if (set.type() != QDBusMessage::ReplyMessage || !set.arguments().value(0).toBool()) {
        // No empty note is left behind in gnote.
        call(bus, QStringLiteral("DeleteNote"), {out.uri}, timeoutMs);
        out.uri.clear();
        return out;
    }
    out.outcome = Outcome::Saved;
    return out;
}

} // namespace Gnote
