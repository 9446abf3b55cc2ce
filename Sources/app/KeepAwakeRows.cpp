/*
 * Puts the Caffeine model behind the KeepAwakeSource interface. Reads and commands go straight to
 * the model and its three change signals are merged into the single changed signal, so no state is
 * held here that could fall out of step.
 */
#include "app/KeepAwakeRows.h"

#include "monitors/Caffeine.h"

CaffeineRowsSource::CaffeineRowsSource(Caffeine& caffeine, QObject* parent)
    : KeepAwakeSource(parent), m_caffeine(caffeine) {
    connect(&caffeine, &Caffeine::activeChanged, this, &KeepAwakeSource::changed);
    connect(&caffeine, &Caffeine::untilChanged, this, &KeepAwakeSource::changed);
    connect(&caffeine, &Caffeine::availabilityChanged, this, &KeepAwakeSource::changed);
    // Comes after the connections, so a change signalled by this look is passed on too.
    caffeine.lookAgain();
}

bool CaffeineRowsSource::active() const { return m_caffeine.active(); }

bool CaffeineRowsSource::available() const { return m_caffeine.available(); }

QString CaffeineRowsSource::statusText() const { return m_caffeine.statusText(); }

void CaffeineRowsSource::start(std::optional<QDateTime> until) { m_caffeine.start(until); }

void CaffeineRowsSource::stop() { m_caffeine.stop(); }

QList<KeepAwakeSource::Duration> CaffeineRowsSource::durations() const {
    QList<Duration> out;
    for (const Caffeine::Duration& d : Caffeine::durations()) out << Duration{d.minutes, QString::fromUtf8(d.title)};
    return out;
}
