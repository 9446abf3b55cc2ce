#include "lockscreen/LockCards.h"

#include "core/ClockText.h"
#include "platform/base/DayFormat.h"
#include "platform/base/MoneyFormat.h"
#include "platform/files/Defaults.h"
#include "platform/x11/TranslucentWindow.h"
#include "ui/ArtworkView.h"
#include "ui/Look.h"
#include "ui/PeekButton.h"
#include "ui/Ring.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDay = 86400;
constexpr int kCardGap = 12;
constexpr int kStripGap = 18;
constexpr int kStripPadding = 20;
constexpr int kStripHeight = 44;
constexpr int kSidePadding = 60;
constexpr int kRingInset = 6;

const char* const kBoundKeys[] = {"lockScreen.layout", "lockScreen.hPos", "lockScreen.showTitles", "worldClock.zones"};
const char* const kDefaultZones = "America/New_York,Europe/London,Asia/Tokyo";

// The translucent dark fill that stands in for the blurred material.
QColor fill() { return Look::black(0.38); }
QColor rim() { return Look::white(0.12); }

void paintCard(QWidget* w, const QPainterPath& path) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, fill());
    // The border lies inside the edge: the path shrunk by half the pen.
    p.setPen(QPen(rim(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

TextLine* line(const QString& text, int px, QFont::Weight weight, double opacity = 1,
               Look::Design design = Look::Design::System, QWidget* parent = nullptr) {
    auto* t = new TextLine(text, px, weight, Look::white(opacity), parent);
    t->setFont(Look::font(px, weight, design));
    return t;
}

TextLine* rounded(const QString& text, int px, QFont::Weight weight = QFont::DemiBold) {
    return line(text, px, weight, 1, Look::Design::Rounded);
}

QWidget* column(std::initializer_list<QWidget*> parts, int spacing, Qt::Alignment align) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    for (QWidget* part : parts) v->addWidget(part, 0, align);
    return w;
}

// A ring at the circle's inset with a column over it.
QWidget* ringed(double progress, const QColor& color, QWidget* over) {
    auto* w = new QWidget;
    w->setFixedSize(LockCircle::kSide, LockCircle::kSide);
    auto* ring = new Ring(progress, color, 4, w);
    ring->setGeometry(kRingInset, kRingInset, LockCircle::kSide - 2 * kRingInset, LockCircle::kSide - 2 * kRingInset);
    auto* centre = new QVBoxLayout(w);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(over, 0, Qt::AlignCenter);
    over->raise();
    return w;
}

QColor levelColor(int percent) { return Look::named(percent > 20 ? NamedColor::Green : NamedColor::Red); }

QWidget* batteryCircle(const QString& symbol, int percent) {
    return ringed(percent / 100.0, levelColor(percent),
                  column({new SymbolView(symbol, 13, Qt::white, QSize(18, 16)), rounded(QString::number(percent), 16)},
                         0, Qt::AlignHCenter));
}

QWidget* stripItem(const QString& symbol, const QString& text, bool tabular = false) {
    auto* t = line(text, 13, QFont::DemiBold);
    t->setSymbol(symbol);
    t->setTabular(tabular);
    return t;
}

} // namespace

EKEventLike EKEventLike::make(const LockFeed::Event& e, const QDateTime& now) {
    EKEventLike v;
    v.time = e.allDay ? QStringLiteral("All day") : DayFormat::shortTime(e.start.toLocalTime());
    v.title = e.title.isEmpty() ? QStringLiteral("Event") : e.title;
    v.relative = e.start > now ? DayFormat::relative(e.start, now) : QStringLiteral("Now");
    return v;
}

LockCircle::LockCircle(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content) {
    setFixedSize(kSide, kSide);
    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(content, 0, Qt::AlignCenter);
}

QPainterPath LockCircle::outline() const {
    QPainterPath path;
    path.addEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    return path;
}

void LockCircle::paintEvent(QPaintEvent*) { paintCard(this, outline()); }

LockRect::LockRect(int width, QWidget* content, QWidget* parent) : QWidget(parent), m_content(content) {
    setFixedSize(width, kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->addWidget(content, 1, Qt::AlignVCenter);
}

QPainterPath LockRect::outline() const {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    return path;
}

void LockRect::paintEvent(QPaintEvent*) { paintCard(this, outline()); }

LockWorldClock::LockWorldClock(const QTimeZone& zone, QWidget* parent) : QWidget(parent), m_zone(zone) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(line(LockCards::cityCode(QString::fromUtf8(zone.id())), 11, QFont::Bold, 0.7), 0, Qt::AlignHCenter);
    m_time = line({}, 16, QFont::DemiBold, 1, Look::Design::Rounded);
    m_time->setTabular(true);
    v->addWidget(m_time, 0, Qt::AlignHCenter);
    render();
}

QString LockWorldClock::timeText() const { return m_time->text(); }

void LockWorldClock::render() { m_time->setText(LockCards::hourMinute(Clock::current().now().toTimeZone(m_zone))); }

void LockWorldClock::schedule() {
    m_tick = Clock::current().after(30, this, [this] {
        render();
        schedule();
    });
}

void LockWorldClock::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    render();
    if (!m_tick || m_tick->cancelled() || m_tick->done()) schedule();
}

void LockWorldClock::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_tick) m_tick->cancel();
    m_tick.reset();
}

LockCards::LockCards(QWidget* parent) : LockCards(LockFeed::installed(), parent) {}

LockCards::LockCards(LockFeed feed, QWidget* parent) : QWidget(parent), m_feed(std::move(feed)) {
    setFont(Look::font(13, QFont::DemiBold));
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { later(); });
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        for (const char* bound : kBoundKeys)
            if (key == QLatin1String(bound)) return later();
    });
    render();
}

LockCards::Switch LockCards::switches() {
    return [](const QString& id) { return Defaults::shared().boolValue(QStringLiteral("lockScreen.card.") + id); };
}

bool LockCards::playing(const LockFeed::Reading& r, const Switch& on) {
    return on(QStringLiteral("nowPlaying")) && r.music.app.has_value() && !r.music.title.isEmpty();
}

std::optional<EKEventLike> LockCards::event(const LockFeed::Reading& r, const Switch& on, const QDateTime& now) {
    if (!on(QStringLiteral("upNext")) || !r.next) return std::nullopt;
    if (r.next->start.toLocalTime().date() != now.toLocalTime().date()) return std::nullopt;
    return EKEventLike::make(*r.next, now);
}

QStringList LockCards::due(const LockFeed::Reading& r, const Switch& on, const QDateTime& now) {
    QStringList out;
    if (!on(QStringLiteral("reminders"))) return out;
    const QDateTime limit = now.addMSecs(qint64(kDay * 1000));
    // A reminder without a due date is due at the distant future, never within the day.
    for (const LockFeed::Reminder& reminder : r.reminders)
        if (reminder.due && reminder.due->isValid() && *reminder.due < limit) out << reminder.title;
    return out;
}

bool LockCards::timer(const LockFeed::Reading& r, const Switch& on) {
    return on(QStringLiteral("timer")) && (r.timer.running || r.timer.paused);
}

std::optional<LockCards::Sun> LockCards::sun(const LockFeed::Reading& r, const QDateTime& now) {
    std::optional<QDateTime> best;
    for (const QList<QDateTime>* times : {&r.weather.sunrise, &r.weather.sunset})
        for (const QDateTime& t : *times)
            if (t > now && (!best || t < *best)) best = t;
    if (!best) return std::nullopt;
    return Sun{*best, r.weather.sunrise.contains(*best)};
}

std::optional<LockCards::Stock> LockCards::stock(const LockFeed::Reading& r) {
    if (r.stocks.isEmpty()) return std::nullopt;
    const QString& symbol = r.stocks.first();
    const auto it = r.quotes.constFind(symbol);
    if (it == r.quotes.constEnd()) return std::nullopt;
    return Stock{symbol, it->previous > 0 ? (it->price - it->previous) / it->previous : 0};
}

std::optional<QTimeZone> LockCards::worldZone(const QString& zones) {
    const QStringList pieces = zones.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    const QByteArray id = pieces.first().toUtf8();
    if (!QTimeZone::isTimeZoneIdAvailable(id)) return std::nullopt;
    QTimeZone zone(id);
    if (!zone.isValid()) return std::nullopt;
    return zone;
}

QString LockCards::cityCode(const QString& identifier) {
    const QStringList pieces = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return {};
    return pieces.last().left(3).toUpper();
}

QString LockCards::percentText(double fraction) { return MoneyFormat::percent(fraction, 1); }

QString LockCards::travelText(double mm) { return QString::asprintf("%.0f m", mm / 1000); }

QString LockCards::hourMinute(const QDateTime& at) {
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // The locale's own arrangement of hour and minute, without the day period and what ties it on.
    static const QRegularExpression period(QStringLiteral("\\s*[aA][pP]?\\s*"));
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    format.remove(period).remove(seconds).remove(zone);
    format = format.trimmed();
    if (format.isEmpty()) format = QStringLiteral("h:mm");
    return locale.toString(at.time(), format);
}

Qt::Alignment LockCards::placement(const QString& hPos) {
    if (hPos == QLatin1String("Left")) return Qt::AlignLeft;
    if (hPos == QLatin1String("Right")) return Qt::AlignRight;
    return Qt::AlignHCenter;
}

bool LockCards::isRect(const QString& id) {
    return id == QLatin1String("nowPlaying") || id == QLatin1String("upNext") || id == QLatin1String("reminders");
}

int LockCards::rectWidth(const QString& id) { return id == QLatin1String("nowPlaying") ? 250 : 190; }

QList<LockCards::Card> LockCards::present(const LockFeed::Reading& r, const Switch& on, const QDateTime& now,
                                          bool strip, const QString& zones) {
    QList<Card> out;
    const auto add = [&out](const char* id, bool when) {
        if (when) out << Card{QString::fromLatin1(id)};
    };
    const auto accessories = [&] {
        if (!on(QStringLiteral("devices"))) return;
        for (int i = 0; i < std::min<qsizetype>(2, r.accessories.size()); ++i)
            out << Card{QStringLiteral("devices"), i};
    };
    const bool music = playing(r, on);
    const bool next = event(r, on, now).has_value();
    const bool reminders = !due(r, on, now).isEmpty();
    const bool running = timer(r, on);
    const bool focus = on(QStringLiteral("focus")) && r.focus.has_value();
    const bool weather = on(QStringLiteral("weather")) && r.weather.temp.has_value();
    // A computer without a system battery has no level to show.
    const bool battery = on(QStringLiteral("battery")) && r.battery.available;
    const bool activity = on(QStringLiteral("activity"));
    if (strip) {
        add("nowPlaying", music);
        add("timer", running);
        add("upNext", next);
        add("reminders", reminders);
        add("focus", focus);
        add("weather", weather);
        add("battery", battery);
        accessories();
        add("activity", activity);
        return out;
    }
    add("nowPlaying", music);
    add("upNext", next);
    add("reminders", reminders);
    add("timer", running);
    add("weather", weather);
    add("battery", battery);
    accessories();
    add("focus", focus);
    add("activity", activity);
    add("sun", on(QStringLiteral("sun")) && sun(r, now).has_value());
    add("stocks", on(QStringLiteral("stocks")) && stock(r).has_value());
    add("worldClock", on(QStringLiteral("worldClock")) && worldZone(zones).has_value());
    return out;
}

void LockCards::later() {
    if (m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending) render();
    });
}

QWidget* LockCards::rect(const Card& card, const LockFeed::Reading& r, const QDateTime& now) {
    const bool titles = Defaults::shared().boolValue(QStringLiteral("lockScreen.showTitles"));
    QWidget* content = nullptr;
    if (card.id == QLatin1String("nowPlaying")) {
        content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new ArtworkView(r.music.artwork, 46, 9));
        auto* title = line(r.music.title, 13, QFont::DemiBold);
        auto* artist = line(r.music.artist, 11, QFont::Normal, 0.7);
        row->addWidget(column({title, artist}, 1, Qt::AlignLeft), 1);
        const bool on = r.music.playing;
        auto playPause = m_feed.playPause;
        auto* button = new PeekButton(on ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                                      on ? QStringLiteral("Pause") : QStringLiteral("Play"), 16, [playPause] {
                                          if (playPause) playPause();
                                      });
        button->setObjectName(QStringLiteral("playPause"));
        // A copy drawn in another process cannot reach the player.
        button->setEnabled(bool(playPause));
        row->addWidget(button);
    } else if (card.id == QLatin1String("upNext")) {
        const EKEventLike e = *event(r, switches(), now);
        auto* time = line(e.time, 12, QFont::Bold);
        time->setSymbol(QStringLiteral("calendar"));
        content = column({time, line(titles ? e.title : QStringLiteral("Next event"), 13, QFont::DemiBold),
                          line(e.relative, 11, QFont::Normal, 0.7)},
                         2, Qt::AlignLeft);
    } else {
        const QStringList items = due(r, switches(), now);
        auto* header = line(QString::number(items.size()) + QStringLiteral(" Due"), 12, QFont::Bold);
        header->setSymbol(QStringLiteral("checklist"));
        content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(header, 0, Qt::AlignLeft);
        if (titles)
            for (const QString& t : items.mid(0, 2)) v->addWidget(line(t, 12, QFont::Normal), 0, Qt::AlignLeft);
        else
            v->addWidget(line(QStringLiteral("Reminders"), 13, QFont::DemiBold, 0.7), 0, Qt::AlignLeft);
    }
    return new LockRect(rectWidth(card.id), content);
}

QWidget* LockCards::circle(const Card& card, const LockFeed::Reading& r, const QDateTime& now) {
    const QString& id = card.id;
    QWidget* content = nullptr;
    if (id == QLatin1String("timer")) {
        auto* time = rounded(clockText(r.timer.remaining), 13);
        time->setTabular(true);
        content = ringed(r.timer.progress, Look::named(NamedColor::Orange), time);
    } else if (id == QLatin1String("weather")) {
        content = column({new SymbolView(r.weather.symbol, 18, Qt::white, QSize(24, 22)),
                          rounded(QString::number(*r.weather.temp) + QStringLiteral("°"), 17)},
                         1, Qt::AlignHCenter);
    } else if (id == QLatin1String("battery")) {
        content = batteryCircle(r.battery.plugged ? QStringLiteral("bolt.fill") : QStringLiteral("laptopcomputer"),
                                r.battery.percent);
    } else if (id == QLatin1String("devices")) {
        const LockFeed::Accessory& a = r.accessories.at(card.index);
        content = batteryCircle(a.symbol, a.percent);
    } else if (id == QLatin1String("focus")) {
        content = new SymbolView(r.focus->symbol, 26, Qt::white, QSize(34, 34));
    } else if (id == QLatin1String("activity")) {
        content = m_feed.rings ? m_feed.rings(54, nullptr) : new QWidget;
        content->setFixedSize(54, 54);
    } else if (id == QLatin1String("sun")) {
        const Sun s = *sun(r, now);
        content = column({new SymbolView(s.rise ? QStringLiteral("sunrise.fill") : QStringLiteral("sunset.fill"), 18,
                                         Qt::white, QSize(24, 22)),
                          rounded(DayFormat::shortTime(s.at.toLocalTime()), 12)},
                         2, Qt::AlignHCenter);
    } else if (id == QLatin1String("stocks")) {
        const Stock s = *stock(r);
        auto* symbol = line(s.symbol, 12, QFont::Bold);
        // Shrinks to 60 % of its size rather than cutting a long symbol.
        const int room = LockCircle::kSide - 2 * kRingInset;
        for (int px = 12; px >= 7 && symbol->sizeHint().width() > room; --px) {
            symbol->deleteLater();
            symbol = line(s.symbol, px, QFont::Bold);
        }
        content = column({symbol,
                          new SymbolView(s.change >= 0 ? QStringLiteral("arrowtriangle.up.fill")
                                                       : QStringLiteral("arrowtriangle.down.fill"),
                                         10, Qt::white, QSize(12, 10)),
                          rounded(percentText(s.change), 12)},
                         1, Qt::AlignHCenter);
        content->setContentsMargins(kRingInset, kRingInset, kRingInset, kRingInset);
    } else {
        const QString zones = Defaults::shared().stringOr(QStringLiteral("worldClock.zones"), kDefaultZones);
        content = new LockWorldClock(*worldZone(zones));
    }
    content->setObjectName(id);
    auto* c = new LockCircle(content);
    c->setObjectName(id);
    return c;
}

QWidget* LockCards::item(const Card& card, const LockFeed::Reading& r, const QDateTime& now) {
    const QString& id = card.id;
    QWidget* w = nullptr;
    if (id == QLatin1String("nowPlaying"))
        w = stripItem(QStringLiteral("music.note"), r.music.title);
    else if (id == QLatin1String("timer"))
        w = stripItem(QStringLiteral("timer"), clockText(r.timer.remaining), true);
    else if (id == QLatin1String("upNext"))
        w = stripItem(QStringLiteral("calendar"), event(r, switches(), now)->time);
    else if (id == QLatin1String("reminders"))
        w = stripItem(QStringLiteral("checklist"), QString::number(due(r, switches(), now).size()));
    else if (id == QLatin1String("focus"))
        w = stripItem(r.focus->symbol, r.focus->name);
    else if (id == QLatin1String("weather"))
        w = stripItem(r.weather.symbol, QString::number(*r.weather.temp) + QStringLiteral("°"));
    else if (id == QLatin1String("battery"))
        w = stripItem(r.battery.symbol, QString::number(r.battery.percent) + QStringLiteral("%"));
    else if (id == QLatin1String("devices")) {
        const LockFeed::Accessory& a = r.accessories.at(card.index);
        w = stripItem(a.symbol, QString::number(a.percent) + QStringLiteral("%"));
    } else
        w = stripItem(QStringLiteral("figure.walk"), travelText(r.mm));
    w->setObjectName(id);
    return w;
}

void LockCards::render() {
    m_pending = false;
    ++m_renders;
    const Defaults& d = Defaults::shared();
    m_strip = isStrip(d.stringOr(QStringLiteral("lockScreen.layout"), QStringLiteral("Cards")));
    const Qt::Alignment align =
        placement(d.stringOr(QStringLiteral("lockScreen.hPos"), QStringLiteral("Center"))) | Qt::AlignVCenter;
    const QString zones = d.stringOr(QStringLiteral("worldClock.zones"), kDefaultZones);
    const LockFeed::Reading r = m_feed.read ? m_feed.read() : LockFeed::Reading{};
    const QDateTime now = Clock::current().now();

    delete m_row;
    delete layout();
    m_cards.clear();
    m_capsule = nullptr;

    auto* host = new QHBoxLayout(this);
    host->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    host->setSpacing(0);
    m_row = new QWidget(this);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_strip ? kStripGap : kCardGap);
    const QList<Card> cards = present(r, switches(), now, m_strip, zones);
    for (const Card& card : cards) {
        QWidget* w = m_strip ? item(card, r, now) : isRect(card.id) ? rect(card, r, now) : circle(card, r, now);
        if (w->objectName().isEmpty()) w->setObjectName(card.id);
        row->addWidget(w, 0, Qt::AlignVCenter);
        m_cards << w;
    }
    if (m_strip) {
        // The capsule is the row itself, padded, on the translucent fill.
        class Capsule : public QWidget {
        public:
            using QWidget::QWidget;

        protected:
            void paintEvent(QPaintEvent*) override {
                QPainterPath path;
                const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
                path.addRoundedRect(r, r.height() / 2, r.height() / 2);
                QPainter p(this);
                p.setRenderHint(QPainter::Antialiasing);
                p.fillPath(path, fill());
            }
        };
        auto* capsule = new Capsule(this);
        auto* inner = new QHBoxLayout(capsule);
        inner->setContentsMargins(kStripPadding, 0, kStripPadding, 0);
        inner->addWidget(m_row);
        const int width = m_row->sizeHint().width() + 2 * kStripPadding;
        capsule->setFixedSize(cards.isEmpty() ? 2 * kStripPadding : width, kStripHeight);
        m_capsule = capsule;
        // The capsule owns the row now; both go on the next render.
        m_row = capsule;
    }
    host->addWidget(m_row, 1, align);
    // Wherever the layout puts the row, the outline follows.
    m_row->installEventFilter(this);
    for (QWidget* w : m_cards) w->show();
    m_row->show();
    host->activate();
    emit rendered();
}

bool LockCards::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_row && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) emit rendered();
    return QWidget::eventFilter(watched, event);
}

void LockCards::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (layout()) layout()->activate();
    emit rendered();
}

QRegion LockCards::drawnRegion() const {
    QRegion region;
    if (m_capsule) {
        QPainterPath path;
        const QRectF r(m_capsule->geometry());
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        return TranslucentWindow::regionOf(path);
    }
    for (QWidget* w : m_cards) {
        QPainterPath path;
        if (auto* c = qobject_cast<LockCircle*>(w))
            path = c->outline();
        else if (auto* rc = qobject_cast<LockRect*>(w))
            path = rc->outline();
        else
            continue;
        path.translate(w->mapTo(this, QPoint(0, 0)));
        region += TranslucentWindow::regionOf(path);
    }
    return region;
}

void LockCards::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The accessory batteries are read afresh whenever the cards come on screen.
    if (m_feed.refreshIfStale) m_feed.refreshIfStale();
}
