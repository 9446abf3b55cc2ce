#include "notifications/BannerMirror.h"

#include "core/Applications.h"
#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/NotificationMonitor.h"
#include "platform/x11/NotificationWindows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QtConcurrent>

namespace {

constexpr qint64 kSeenMs = 60 * 1000;
const QString kDefaultPosition = QStringLiteral("macOS Default");

BannerMirror::ReplySender& replySender() {
    // No Messages application exists here to script.
    static BannerMirror::ReplySender sender = [](const QString&) { return false; };
    return sender;
}

QString position() { return Defaults::shared().stringOr("notifications.bannerPosition", kDefaultPosition); }

QString cut(QString text) {
    if (text.size() > BannerMirror::kMaxText) text.truncate(BannerMirror::kMaxText);
    return text;
}

} // namespace

BannerMirror::Banner BannerMirror::Banner::make(const QString& app, const QString& title, const QString& body) {
    Banner b;
    b.app = app;
    b.title = title;
    b.body = body;
    b.date = Clock::current().now();
    return b;
}

QImage BannerMirror::Banner::icon() const { return app.isEmpty() ? QImage() : Applications::shared().runningIcon(app); }

BannerMirror::BannerMirror(QObject* parent) : QObject(parent) {
    m_mover.setInterval(500);
    connect(&m_mover, &QTimer::timeout, this, &BannerMirror::moveIfAsked);
}

BannerMirror& BannerMirror::shared() {
    static BannerMirror* instance = new BannerMirror;
    return *instance;
}

void BannerMirror::clearHistory() {
    if (m_history.isEmpty()) return;
    m_history.clear();
    emit historyChanged();
}

void BannerMirror::setCurrent(const std::optional<Banner>& banner) {
    if (m_current == banner) return;
    m_current = banner;
    emit currentChanged();
}

bool BannerMirror::reading() const { return m_monitor && (m_starting || m_monitor->running()); }

void BannerMirror::sync() {
    Defaults& d = Defaults::shared();
    const QString where = position();
    const bool corner = d.hasStored("notifications.bannerPosition") && where != kDefaultPosition;
    const bool wanted = d.boolValue("notifications.mirror") || d.boolValue("calls.imessage") || corner;

    // The popups are looked for only while a corner is chosen.
    if (corner && !m_mover.isActive())
        m_mover.start();
    else if (!corner)
        m_mover.stop();

    if (!wanted) {
        if (m_monitor) m_monitor->stop();
        m_starting = false;
        return;
    }
    if (!reading()) startReading();
}

void BannerMirror::startReading() {
    if (!m_monitor) {
        m_monitor = new NotificationMonitor(this);
        connect(m_monitor, &NotificationMonitor::posted, this,
                [this](const NotificationMonitor::Posted& p) { notified(p.app, p.summary, p.body); });
        connect(m_monitor, &NotificationMonitor::started, this, [this] { m_starting = false; });
        connect(m_monitor, &NotificationMonitor::failed, this, [this](const QString& reason) {
            m_starting = false;
            // The next settings change tries again.
            NotchModel::shared().flash(
                HUD::message("exclamationmark.triangle.fill", reason, NamedColors::color(NamedColor::Orange)), 4);
        });
    }
    m_starting = true;
    m_monitor->start();
}

void BannerMirror::notified(const QString& app, const QString& title, const QString& body) {
    const qint64 nowMs = Clock::current().msecsSinceEpoch();
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = nowMs - it.value() >= kSeenMs ? m_seen.erase(it) : std::next(it);
    const Banner banner = Banner::make(cut(plain(app)), plain(title), plain(body));
    const QString key = banner.app + '|' + banner.title + '|' + banner.body;
    const bool fresh = !m_seen.contains(key);
    m_seen.insert(key, nowMs);
    // A notification with neither title nor body has nothing to show.
    if (fresh && !(banner.title.isEmpty() && banner.body.isEmpty())) received(banner);
}

void BannerMirror::received(const Banner& banner) {
    if (banner.app == QLatin1String("Lumbra")) return;
    Defaults& d = Defaults::shared();
    const bool mirror = d.boolValue("notifications.mirror");
    const bool messages = d.boolValue("calls.imessage");
    if (!(mirror || (banner.isMessage() && messages))) return;

    m_history.prepend(banner);
    if (m_history.size() > kHistory) m_history.resize(kHistory);
    emit historyChanged();

    const QString size = d.stringOr("notifications.size", QStringLiteral("Compact"));
    if ((banner.isMessage() && messages) || size == QLatin1String("Full Size")) {
        show(banner);
        return;
    }
    HUD notice = HUD::message("bell.fill", banner.body.isEmpty() ? banner.title : banner.title + ": " + banner.body);
    notice.image = banner.icon();
    QPointer<BannerMirror> self(this);
    notice.action = [self, banner] {
        if (self) self->show(banner);
    };
    const double duration = d.contains("notificationDuration") ? d.doubleValue("notificationDuration") : 0;
    NotchModel::shared().flash(notice, std::max(duration, 3.0));
    if (size == QLatin1String("Expand on Hover")) m_pendingHover = banner;
}

void BannerMirror::show(Banner banner) {
    NotchModel::shared().setHUD(std::nullopt);
    Motion::animate([&] { setCurrent(banner); });
    armDismiss(banner.isMessage() ? 12 : 8);
}

void BannerMirror::armDismiss(double seconds) {
    if (m_dismiss) m_dismiss->cancel();
    QPointer<BannerMirror> self(this);
    m_dismiss = Clock::current().after(seconds, this, [self] {
        if (self) Motion::animate([&] { self->setCurrent(std::nullopt); });
    });
}

void BannerMirror::close() {
    if (m_dismiss) m_dismiss->cancel();
    m_dismiss.reset();
    Motion::animate([&] { setCurrent(std::nullopt); });
}

void BannerMirror::hovered() {
    const std::optional<Banner> pending = m_pendingHover;
    m_pendingHover.reset();
    if (pending && NotchModel::shared().hud()) show(*pending);
}

std::optional<BannerMirror::Banner> BannerMirror::parse(const QStringList& lines, const QString& description) {
    const QStringList parts = description.split(QStringLiteral(", "));
    Banner banner;
    banner.date = Clock::current().now();
    if (lines.isEmpty()) {
        if (parts.size() < 2) return std::nullopt;
        banner.app = parts[0];
        banner.title = parts[1];
        banner.body = parts.mid(2).join(QStringLiteral(", "));
        return banner;
    }
    if (parts.size() >= 2 && parts[0] != lines[0])
        banner.app = parts[0];
    else if (lines.size() >= 3)
        banner.app = lines[0];
    QStringList rest = lines;
    if (!banner.app.isEmpty() && rest.first() == banner.app) rest.removeFirst();
    if (rest.isEmpty()) return std::nullopt;
    banner.title = rest.takeFirst();
    banner.body = rest.join('\n');
    return banner;
}

QString BannerMirror::plain(const QString& markup) {
    // Notification bodies may carry a little markup (b, i, u, a, img) and entities.
    static const QRegularExpression tags(QStringLiteral("</?[a-zA-Z][^<>]*>"));
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,6});"));
    QString text = cut(markup);
    text.remove(tags);
    QString out;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        QString decoded = m.captured(0);
        if (name.startsWith('#')) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                        : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                decoded = QString::fromUcs4(&c, 1);
            }
        } else {
            static const QHash<QString, QString> named{{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                                       {"quot", "\""}, {"apos", "'"}, {"nbsp", QString(QChar(0xA0))}};
            decoded = named.value(name, decoded);
        }
        out += decoded;
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString BannerMirror::quoted(const QString& value) {
    QString s = value;
    s.replace('\\', QStringLiteral("\\\\"));
    s.replace('"', QStringLiteral("\\\""));
    return '"' + s + '"';
}

QString BannerMirror::replyScript(const QString& text, const QString& name) {
    const QString t = quoted(text), n = quoted(name);
    return QStringLiteral("tell application \"Messages\"\n"
                          "    try\n"
                          "        set theService to 1st account whose service type = iMessage\n"
                          "        send %1 to participant %2 of theService\n"
                          "    on error\n"
                          "        send %1 to (1st chat whose name = %2)\n"
                          "    end try\n"
                          "end tell")
        .arg(t, n);
}

void BannerMirror::setReplySender(ReplySender sender) {
    replySender() = sender ? std::move(sender) : [](const QString&) { return false; };
}

void BannerMirror::reply(const QString& text, const QString& name) {
    const QString script = replyScript(text, name);
    const ReplySender sender = replySender();
    QPointer<BannerMirror> self(&shared());
    auto future = QtConcurrent::run([sender, script] { return sender(script); });
    auto* watcher = new QFutureWatcher<bool>(&shared());
    QObject::connect(watcher, &QFutureWatcher<bool>::finished, watcher, [watcher, name] {
        const bool sent = watcher->result();
        watcher->deleteLater();
        // Messages has no counterpart here, so the notice has nothing to open.
        const HUD notice =
            sent ? HUD::message("paperplane.fill", "Sent to " + name, NamedColors::color(NamedColor::Blue))
                 : HUD::message("exclamationmark.triangle.fill", "Couldn't send — open Messages",
                                NamedColors::color(NamedColor::Orange));
        NotchModel::shared().flash(notice, 2);
    });
    watcher->setFuture(future);
}

std::optional<QPoint> BannerMirror::spot(const QString& where, const QRect& screen, const QRect& available,
                                         const QSize& window) {
    static const QStringList corners{"Top Left", "Bottom Right", "Bottom Left"};
    if (!corners.contains(where)) return std::nullopt;
    const int y = where.startsWith(QLatin1String("Bottom")) ? available.y() + available.height() - window.height() - 8
                                                            : available.y() + 8;
    const int x =
        where.endsWith(QLatin1String("Right")) ? screen.x() + screen.width() - window.width() - 8 : screen.x() + 8;
    return QPoint(x, y);
}

void BannerMirror::moveIfAsked() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const qreal ratio = screen->devicePixelRatio();
    const auto device = [ratio](const QRect& r) {
        return QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
                     qRound(r.height() * ratio));
    };
    const QString where = position();
    for (const NotificationWindows::Window& w : NotificationWindows::list()) {
        const auto to = spot(where, device(screen->geometry()), device(screen->availableGeometry()), w.frame.size());
        if (to && *to != w.frame.topLeft()) NotificationWindows::move(w.id, *to);
    }
}

IslandOverlay BannerMirror::islandOverlay() {
    IslandOverlay overlay;
    overlay.size = [](double notchHeight) -> std::optional<QSizeF> {
        const auto& banner = shared().current();
        if (!banner) return std::nullopt;
        return QSizeF(540, notchHeight + (banner->isMessage() ? 118 : 114));
    };
    overlay.largest = [](double notchHeight) { return QSizeF(540, notchHeight + 118); };
    overlay.hovered = [] {
        BannerMirror& mirror = shared();
        if (mirror.pendingHover()) mirror.hovered();
    };
    overlay.watch = watchShared<BannerMirror>(&BannerMirror::currentChanged);
    return overlay;
}
