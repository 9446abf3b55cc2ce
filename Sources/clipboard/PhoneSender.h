#pragma once

#include "platform/net/KdeConnect.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;
struct HUD;

// Sends files to a phone with KDE Connect: it asks which paired devices are reachable, lets the
// user pick one when there are several, hands each file over and tells the outcome in a HUD. Files
// that vanished are skipped and counted. The asking and sending run on a worker.
class PhoneSender : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> installed;
        std::function<KdeConnect::Reachable()> reachable;
        std::function<KdeConnect::Sent(const QStringList&, const KdeConnect::Device&)> send;
        // The device to send to among several; none when the user chose none.
        std::function<std::optional<int>(const QList<KdeConnect::Device>&, QWidget* anchor)> choose;
        std::function<void(const HUD&, std::optional<double>)> flash;
    };

    static PhoneSender& shared();
    explicit PhoneSender(Hooks hooks = {}, QObject* parent = nullptr);

    bool available() const { return m_hooks.installed(); }
    // Why a send control is disabled; empty while KDE Connect is there.
    QString unavailableText() const;

    // Sends the local files among `files`; nothing for none. A send already under way ignores
    // another.
    void send(const QList<QUrl>& files, QWidget* anchor = nullptr);
    bool busy() const { return m_busy; }

    // The HUD text for a finished send.
    static QString outcomeText(const KdeConnect::Sent& sent, const QString& device);

signals:
    void finished();

private:
    void sendTo(const QStringList& paths, const KdeConnect::Device& device);
    void done(const HUD& hud);

    Hooks m_hooks;
    bool m_busy = false;
};
