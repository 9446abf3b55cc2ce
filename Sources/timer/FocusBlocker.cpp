#include "timer/FocusBlocker.h"

#include "core/NotchModel.h"
#include "platform/apps/AppIdentity.h"
#include "platform/apps/RunningApps.h"
#include "platform/files/Defaults.h"
#include "platform/x11/ActiveWindowWatch.h"
#include "timer/Countdown.h"
#include "ui/AppChooser.h"
#include "ui/Look.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace FocusBlocker {

namespace {

const QString kOnKey = QStringLiteral("focus.blockApps");
const QString kListKey = QStringLiteral("focus.blockedApps");
constexpr double kHUDSeconds = 2;

// The stored list: a list of texts; the settings file gives a one-element list back as its text.
QStringList blockedList(const Defaults& defaults) {
    const QVariant v = defaults.object(kListKey);
    if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList) return v.toStringList();
    if (v.typeId() == QMetaType::QString && !v.toString().isEmpty()) return {v.toString()};
    return {};
}

std::optional<App> frontmost() {
    const std::optional<RunningApps::App> app = RunningApps::frontmost();
    if (!app) return std::nullopt;
    return App{app->bundleID, app->name, app->windows};
}

} // namespace

bool active(const Defaults& defaults, const Countdown& countdown) {
    return defaults.boolValue(kOnKey) && countdown.running() && countdown.mode() == Countdown::Mode::Focus;
}

bool blocks(const Defaults& defaults, const Countdown& countdown, const std::optional<App>& app) {
    if (!active(defaults, countdown)) return false;
    if (!app || !app->bundleID || app->bundleID->isEmpty()) return false;
    return blockedList(defaults).contains(*app->bundleID);
}

QString hiddenText(const QString& name) {
    return (name.trimmed().isEmpty() ? QStringLiteral("App") : name) + QStringLiteral(" hidden during focus");
}

QString blockedText(int count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" app") : QStringLiteral(" apps")) +
           QStringLiteral(" blocked while focusing");
}

bool handle(const std::optional<App>& app, const std::function<bool(const QList<WId>&)>& hide, NotchModel& island,
            const Defaults& defaults, const Countdown& countdown) {
    if (!blocks(defaults, countdown, app)) return false;
    if (!hide(app->windows)) return false;
    island.flash(
        HUD::message(QStringLiteral("hand.raised.fill"), hiddenText(app->name), Look::named(NamedColor::Orange)),
        kHUDSeconds);
    return true;
}

void start(ActiveWindowWatch& watch) {
    QObject::connect(&watch, &ActiveWindowWatch::activated, &watch, [&watch](WId) {
        // Nothing to look up while the blocker is idle: most activations end here.
        if (!active(Defaults::shared(), Countdown::shared()) || blockedList(Defaults::shared()).isEmpty()) return;
        // The listing waits on the X server and reads desktop entries: off the main thread. The
        // rules are checked again when it is back, as the phase may have ended meanwhile.
        auto* lookup = new QFutureWatcher<std::optional<App>>(&watch);
        QObject::connect(lookup, &QFutureWatcher<std::optional<App>>::finished, &watch, [lookup] {
            handle(lookup->result(), &ActiveWindowWatch::iconify, NotchModel::shared(), Defaults::shared(),
                   Countdown::shared());
            lookup->deleteLater();
        });
        lookup->setFuture(QtConcurrent::run(frontmost));
    });
}

void add(const QStringList& desktopIDs, NotchModel& island, Defaults& defaults) {
    if (desktopIDs.isEmpty()) return;
    QStringList list = blockedList(defaults);
    for (const QString& id : desktopIDs) {
        // Stored as the identifier the running-application list gives the same application.
        const QString bundleID = AppIdentity::bundleID(id).value_or(id);
        if (!list.contains(bundleID)) list << bundleID;
    }
    defaults.set(kListKey, list);
    island.flash(HUD::message(QStringLiteral("hand.raised.fill"), blockedText(int(desktopIDs.size()))), kHUDSeconds);
}

void choose(QWidget* parent) {
    add(AppChooser::choose(QStringLiteral("Add an App"), true, parent), NotchModel::shared(), Defaults::shared());
}

} // namespace FocusBlocker
