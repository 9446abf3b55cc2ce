#include "clipboard/PhoneSender.h"

#include "core/NotchModel.h"
#include "platform/base/HandBack.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace {

HUD warning(const QString& text) {
    return HUD::message(QStringLiteral("exclamationmark.triangle.fill"), text, NamedColors::color(NamedColor::Orange));
}

QString files(qsizetype n) { return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n); }

std::optional<int> chooseFromMenu(const QList<KdeConnect::Device>& devices, QWidget* anchor) {
    QMenu menu(anchor);
    menu.addSection(QStringLiteral("Send to"));
    for (int i = 0; i < devices.size(); ++i) menu.addAction(devices[i].name)->setData(i);
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    const QAction* picked = menu.exec(at);
    if (!picked) return std::nullopt;
    return picked->data().toInt();
}

} // namespace

PhoneSender& PhoneSender::shared() {
    static PhoneSender* sender = new PhoneSender();
    return *sender;
}

PhoneSender::PhoneSender(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {
    if (!m_hooks.installed) m_hooks.installed = KdeConnect::installed;
    if (!m_hooks.reachable) m_hooks.reachable = KdeConnect::reachable;
    if (!m_hooks.send) m_hooks.send = KdeConnect::send;
    if (!m_hooks.choose) m_hooks.choose = chooseFromMenu;
    if (!m_hooks.flash)
        m_hooks.flash = [](const HUD& hud, std::optional<double> seconds) { NotchModel::shared().flash(hud, seconds); };
}

QString PhoneSender::unavailableText() const {
    return available() ? QString() : QStringLiteral("KDE Connect is not installed");
}

QString PhoneSender::outcomeText(const KdeConnect::Sent& sent, const QString& device) {
    QStringList parts;
    if (!sent.sent.isEmpty()) parts << QStringLiteral("Sent %1 to %2").arg(files(sent.sent.size()), device);
    if (!sent.failed.isEmpty())
        parts << QStringLiteral("Couldn't send %1 to %2").arg(files(sent.failed.size()), device);
    if (!sent.missing.isEmpty())
        parts << (sent.missing.size() == 1 ? QStringLiteral("1 file is no longer there")
                                           : QStringLiteral("%1 files are no longer there").arg(sent.missing.size()));
    return parts.join(QStringLiteral("; "));
}

void PhoneSender::send(const QList<QUrl>& urls, QWidget* anchor) {
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty() || m_busy) return;
    if (!available()) {
        m_hooks.flash(warning(unavailableText()), std::nullopt);
        emit finished();
        return;
    }
    m_busy = true;
    QPointer<QWidget> where(anchor);
    handBack(QtConcurrent::run(m_hooks.reachable), this, [this, paths, where](KdeConnect::Reachable found) {
        if (!found.installed) return done(warning(QStringLiteral("KDE Connect is not installed")));
        if (!found.answered) return done(warning(QStringLiteral("KDE Connect did not answer")));
        if (found.devices.isEmpty())
            return done(warning(QStringLiteral("No paired phone is reachable with KDE Connect")));
        std::optional<int> pick = 0;
        if (found.devices.size() > 1) pick = m_hooks.choose(found.devices, where.data());
        if (!pick || *pick < 0 || *pick >= found.devices.size()) {
            m_busy = false;
            emit finished();
            return;
        }
        sendTo(paths, found.devices[*pick]);
    });
}

void PhoneSender::sendTo(const QStringList& paths, const KdeConnect::Device& device) {
    auto work = QtConcurrent::run([send = m_hooks.send, paths, device] { return send(paths, device); });
    handBack(work, this, [this, name = device.name](KdeConnect::Sent sent) {
        const QString text = outcomeText(sent, name);
        const bool clean = !sent.sent.isEmpty() && sent.failed.isEmpty() && sent.missing.isEmpty();
        done(clean ? HUD::message(QStringLiteral("checkmark.circle.fill"), text, NamedColors::color(NamedColor::Green))
                   : warning(text));
    });
}

void PhoneSender::done(const HUD& hud) {
    m_busy = false;
    m_hooks.flash(hud, std::nullopt);
    emit finished();
}
