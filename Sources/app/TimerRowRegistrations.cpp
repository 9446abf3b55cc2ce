#include "app/TimerRowRegistrations.h"

#include "media/FocusSounds.h"
#include "settings/DynamicRows.h"
#include "settings/MascotRow.h"
#include "settings/TimerRows.h"
#include "timer/Countdown.h"

QWidget* makeFocusSoundsRow(FocusSounds& fs, QWidget* parent) {
    FocusSoundsRow::Player player{
        [&fs] { return fs.kind(); },    [&fs](const QString& k) { fs.setKind(k); },
        [&fs] { return fs.volume(); },  [&fs](double v) { fs.setVolume(v); },
        [&fs] { return fs.limit(); },   [&fs](int m) { fs.setLimit(m); },
        [&fs] { return fs.playing(); }, [&fs] { fs.start(); },
        [&fs] { fs.stop(); },
    };
    auto* row = new FocusSoundsRow(player, parent);
    const auto sync = [row] { row->sync(); };
    QObject::connect(&fs, &FocusSounds::playingChanged, row, sync);
    QObject::connect(&fs, &FocusSounds::kindChanged, row, sync);
    QObject::connect(&fs, &FocusSounds::volumeChanged, row, sync);
    QObject::connect(&fs, &FocusSounds::limitChanged, row, sync);
    return row;
}

void registerTimerRows() {
    DynamicRows::add(QStringLiteral("timerStatus"), [](QWidget* parent) {
        auto* row = new TimerStatusRow(parent);
        Countdown& t = Countdown::shared();
        const auto show = [row, &t] { row->setStatus(t.running(), t.remaining()); };
        QObject::connect(&t, &Countdown::runningChanged, row, show);
        QObject::connect(&t, &Countdown::remainingChanged, row, show);
        show();
        return row;
    });
    DynamicRows::add(QStringLiteral("timerQuickStart"), [](QWidget* parent) {
        return new TimerQuickStartRow([](int minutes) { Countdown::shared().start(minutes); }, parent);
    });
    DynamicRows::add(QStringLiteral("pomodoroStats"), [](QWidget* parent) {
        auto* rows = new PomodoroStatsRows(parent);
        Countdown& t = Countdown::shared();
        const auto show = [rows, &t] { rows->setCounts(t.sessionsToday(), t.streak(), int(t.log().size())); };
        QObject::connect(&t, &Countdown::logChanged, rows, show);
        // The day turns over while the pane is open: "Today" follows at the next change of the clock.
        QObject::connect(&t, &Countdown::remainingChanged, rows, show);
        show();
        return rows;
    });
    DynamicRows::add(QStringLiteral("focusSounds"),
                     [](QWidget* parent) { return makeFocusSoundsRow(FocusSounds::shared(), parent); });
    DynamicRows::add(QStringLiteral("mascot"), [](QWidget* parent) { return new MascotRow(parent); });
}
