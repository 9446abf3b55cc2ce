/*
 * Shows the keep-awake state and offers ways to start it: for a listed duration, until a time of
 * day, or with no end. The buttons only call the KeepAwakeSource; texts and enabled states follow
 * from its changed signal, so a start or stop made elsewhere shows here as well. End times are
 * worked out at the moment of the click, not when the rows are built.
 */
#include "settings/CaffeineRows.h"

#include "platform/base/Clock.h"
#include "settings/RowHeader.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsLook.h"
#include "ui/IslandButton.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

CaffeineStatusRow::CaffeineStatusRow(KeepAwakeSource& caffeine, QWidget* parent)
    : SimpleRow("cup.and.saucer.fill", NamedColor::Gray, "Status", QString(), caffeine.statusText(), parent),
      m_caffeine(caffeine) {
    // The first text is already passed to the base class, so this is needed only for later
    // changes.
    const auto follow = [this] { value()->setText(m_caffeine.statusText()); };
    connect(&caffeine, &KeepAwakeSource::changed, this, follow);
}

QDateTime CaffeineDurationRows::sixToday(const QDateTime& now) {
    // Converted first so that "today" is the local date: 23:30 UTC is already 01:30 the next day
    // at UTC+2.
    const QDateTime local = now.toLocalTime();
    // A skipped 18:00 comes out as the next existing time.
    return QDateTime(local.date(), QTime(18, 0), local.timeZone());
}

QDateTime CaffeineDurationRows::untilEnd(const QDateTime& chosen, const QDateTime& now) {
    // A time that has been reached moves on by 86400 seconds. With 18:00 chosen for today, a start
    // at 17:00 ends today at 18:00, while one at 18:00 or 19:00 ends tomorrow.
    return chosen > now ? chosen : chosen.addSecs(86400);
}

CaffeineDurationRows::CaffeineDurationRows(KeepAwakeSource& caffeine, QWidget* parent)
    : QWidget(parent), m_caffeine(caffeine), m_until(sixToday(now())) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Builds one row with its control on the trailing side. The last row passes false for the
    // divider.
    const auto line = [&](const QString& icon, NamedColor color, const QString& title, const QString& subtitle,
                          QWidget* trailing, bool divider) {
        auto* holder = new QWidget(this);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(SettingsLook::rowPadding());
        layout->addWidget(
            new RowHeader(makeRow(icon, color, title, subtitle, QString(), RowKind::info()), false, trailing, holder));
        column->addWidget(holder);
        if (divider) column->addWidget(new SettingsDivider(Qt::Horizontal, SettingsLook::kDividerWithIcon, this));
    };
    // Each button made here also joins m_buttons, which is how sync() reaches it to enable or
    // disable it.
    const auto button = [&](const QString& text, std::function<void()> action) {
        auto* b = new IslandButton(text, this);
        connect(b, &IslandButton::clicked, this, std::move(action));
        m_buttons << b;
        return b;
    };

    for (const KeepAwakeSource::Duration& d : caffeine.durations()) {
        // The minutes are copied into the action because the loop variable is gone by the time of
        // a click. now() is read then too: 90 minutes give an end 5400 seconds after the click.
        auto* start = button(QStringLiteral("Start"),
                             [this, minutes = d.minutes] { m_caffeine.start(now().addSecs(qint64(minutes) * 60)); });
        start->setObjectName(QStringLiteral("start.") + QString::number(d.minutes));
        line("timer", NamedColor::Blue, d.title, QString(), start, true);
    }

    auto* untilTrailing = new QWidget(this);
    auto* untilLayout = new QHBoxLayout(untilTrailing);
    untilLayout->setContentsMargins(0, 0, 0, 0);
    untilLayout->setSpacing(8);
    m_time = new QTimeEdit(untilTrailing);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    // Set before the signal is connected, so filling the field does not write back to m_until.
    m_time->setTime(m_until.toLocalTime().time());
    // The picker changes the time of day only; the date stays the one `until` was made with.
    connect(m_time, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        const QDateTime local = m_until.toLocalTime();
        // Rebuilt from hour and minute alone, so the end falls on the full minute.
        m_until = QDateTime(local.date(), QTime(t.hour(), t.minute()), local.timeZone());
    });
    untilLayout->addWidget(m_time);
    auto* untilStart = button(QStringLiteral("Start"), [this] { m_caffeine.start(untilEnd(m_until, now())); });
    untilStart->setObjectName(QStringLiteral("start.until"));
    untilLayout->addWidget(untilStart);
    line("clock.badge.checkmark", NamedColor::Blue, QStringLiteral("Until a Time"), QString(), untilTrailing, true);

    // One button for both directions. It asks the source for the state at the click instead of
    // trusting its own text, and std::nullopt starts without an end.
    m_stopped = button(QString(), [this] {
        if (m_caffeine.active())
            m_caffeine.stop();
        else
            m_caffeine.start(std::nullopt);
    });
    m_stopped->setObjectName(QStringLiteral("stopped"));
    line("infinity", NamedColor::Yellow, QStringLiteral("Until Stopped"), QStringLiteral("Keep awake indefinitely"),
         m_stopped, false);
    connect(&caffeine, &KeepAwakeSource::changed, this, &CaffeineDurationRows::sync);
    sync();
}

void CaffeineDurationRows::setUntil(const QDateTime& until) {
    m_until = until;
    // Without the blocker, timeChanged would rebuild m_until from the field and drop the seconds
    // of the value just given.
    const QSignalBlocker quiet(m_time);
    m_time->setTime(until.toLocalTime().time());
}

void CaffeineDurationRows::sync() {
    const bool active = m_caffeine.active();
    const bool startable = m_caffeine.available();
    m_stopped->setText(active ? QStringLiteral("Stop") : QStringLiteral("Activate"));
    m_stopped->updateGeometry();
    // While nothing can be started, the start buttons are off, but the last one stays usable
    // during a running session so that it can still be stopped.
    for (IslandButton* b : std::as_const(m_buttons)) b->setEnabled(startable || (b == m_stopped && active));
    m_time->setEnabled(startable);
}
