#include "app/Main.h"

#include "agents/AgentHook.h"
#include "agents/ClaudeLimits.h"
#include "app/Activities.h"
#include "app/AppDelegate.h"
#include "app/DesktopWidgetViews.h"
#include "app/DiagnosticRuns.h"
#include "app/HomeCards.h"
#include "app/LockCardFeeds.h"
#include "app/SettingsRegistrations.h"
#include "core/AppQuit.h"
#include "core/IslandActivities.h"
#include "diagnostics/Snapshot.h"
#include "lockscreen/FaceProbe.h"
#include "media/HardwareCheck.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "platform/process/SingleInstance.h"
#include "platform/process/UnixSignals.h"
#include "platform/x11/ScreenColormap.h"
#include "platform/x11/X11.h"
#include "scenes/SceneLists.h"
#include "settings/SettingsData.h"
#include "settings/SettingsHooks.h"
#include "ui/WindowLook.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>

#include <cmath>

namespace Main {

namespace {
// The argument after the first occurrence of a flag, if any.
std::optional<qsizetype> follower(const QStringList& args, const QString& flag) {
    const qsizetype at = args.indexOf(flag);
    if (at < 0 || at + 1 >= args.size()) return std::nullopt;
    return at + 1;
}
} // namespace

Mode dispatch(const QStringList& args) {
    Mode m;
    if (args.contains("--self-test")) {
        m.kind = Mode::Kind::SelfTest;
        return m;
    }
    if (args.contains("--limits-check")) {
        m.kind = Mode::Kind::LimitsCheck;
        return m;
    }
    if (auto at = follower(args, "--hardware-check")) {
        m.kind = Mode::Kind::HardwareCheck;
        m.file = args[*at];
        return m;
    }
    if (auto at = follower(args, "--face-probe")) {
        m.kind = Mode::Kind::FaceProbe;
        m.file = args[*at];
        if (*at + 1 < args.size()) {
            bool ok = false;
            const double s = args[*at + 1].toDouble(&ok);
            // A probe needs a real length: anything else is the default.
            if (ok && std::isfinite(s) && s >= 0) m.seconds = s;
        }
        return m;
    }
    if (args.contains("--install-hook")) {
        m.kind = Mode::Kind::InstallHook;
        return m;
    }
    if (auto at = follower(args, "--snapshot")) {
        m.kind = Mode::Kind::Snapshot;
        m.file = args[*at];
        if (*at + 1 < args.size()) m.only = args[*at + 1];
        return m;
    }
    return m;
}

namespace {

int reportTo(const QString& path, const QString& text) {
    QString error;
    if (SaveFile::write(path, text.toUtf8(), &error)) return 0;
    std::fprintf(stderr, "Could not write %s: %s\n", qPrintable(path), qPrintable(error));
    return 1;
}

// `lumbra:` URLs handed over on the command line (the desktop entry passes them as %u).
QList<QUrl> schemeURLs(const QStringList& args) {
    QList<QUrl> urls;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QUrl url(args[i]);
        if (url.isValid() && url.scheme() == "lumbra") urls << url;
    }
    return urls;
}

// The renderers draw into images; without a display they use the offscreen platform.
void offscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void nameApplication() {
    QCoreApplication::setApplicationName("Lumbra");
    QCoreApplication::setOrganizationName("Lumbra");
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMBRA_VERSION));
}

// A quit button or a Stop of our own process ends the event loop once the current event is done.
void quitOnRequest(QCoreApplication& app) {
    QObject::connect(&AppQuit::shared(), &AppQuit::requested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace

// Every message the running copy would post fits in one hand-over line.
static_assert(int(sizeof "url ") - 1 + AppDelegate::kMaxHandOverURL + 1 <= SingleInstance::kMaxMessageBytes);

int handOver(const QList<QUrl>& urls, const Sender& send, std::FILE* errors, bool messagesOn) {
    int status = 0;
    const auto deliver = [&](const QString& message, const QString& what) {
        QString why;
        if (send(message, &why)) return;
        std::fprintf(errors, "Lumbra is already running but did not get %s: %s\n", qPrintable(what), qPrintable(why));
        status = 1;
    };
    // A link that would show nothing is not sent, and the launch says why.
    const auto refuse = [&](const QString& link, const QString& why) {
        std::fprintf(errors, "Lumbra will not show the link %s: %s\n", qPrintable(link), qPrintable(why));
        status = 1;
    };
    if (urls.isEmpty()) deliver(QStringLiteral("reopen"), QStringLiteral("the request to open again"));
    for (const QUrl& url : urls) {
        QString link = url.toString(QUrl::FullyEncoded);
        if (link.size() > 80) link = link.left(77) + QStringLiteral("...");
        QString why;
        const auto shortest = AppDelegate::handOverURL(url, &why);
        if (!shortest) {
            refuse(link, why);
            continue;
        }
        if (!messagesOn) {
            refuse(link, QStringLiteral("\"Show in Lumbra\" is off in the General settings"));
            continue;
        }
        deliver(QStringLiteral("url ") + *shortest, QStringLiteral("the link ") + link);
    }
    return status;
}

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const Mode mode = dispatch(args);
    registerIslandActivities(IslandActivities::shared());
    registerHomeCards();
    registerDesktopWidgets();
    registerLockCardFeed();
    registerSettingsWindow();

    switch (mode.kind) {
    case Mode::Kind::SelfTest: {
        offscreenWithoutDisplay();
        QApplication app(argc, argv);
        nameApplication();
        WindowLook::useForApplication();
        quitOnRequest(app);
        DiagnosticRuns::stayOnThisMachine();
        Checks::exitWith(Checks::run(DiagnosticRuns::allChecks()));
    }
    case Mode::Kind::LimitsCheck: {
        QCoreApplication app(argc, argv);
        nameApplication();
        std::printf("%s\n", qPrintable(ClaudeLimits::diagnose()));
        return 0;
    }
    case Mode::Kind::HardwareCheck: {
        QCoreApplication app(argc, argv);
        nameApplication();
        return reportTo(mode.file, HardwareCheck::report());
    }
    case Mode::Kind::FaceProbe: {
        // The camera framework wants a GUI application; the probe shows nothing.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        nameApplication();
        return reportTo(mode.file, FaceProbe::run(mode.seconds));
    }
    case Mode::Kind::InstallHook: {
        QCoreApplication app(argc, argv);
        nameApplication();
        // The support folder is made private first; the script then goes into it.
        const QString path = Support::dir(QString()) + "/claude-hook.sh";
        QString error;
        if (!AgentHook::writeScript(path, &error)) {
            std::fprintf(stderr, "Could not write %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        return 0;
    }
    case Mode::Kind::Snapshot: {
        offscreenWithoutDisplay();
        QApplication app(argc, argv);
        nameApplication();
        WindowLook::useForApplication();
        quitOnRequest(app);
        int status = 0;
        QTimer::singleShot(0, [&] {
            status = Snapshot::run(mode.file, mode.only, Snapshot::scenes(), DiagnosticRuns::snapshotStage());
            QCoreApplication::exit(status);
        });
        app.exec();
        return status;
    }
    case Mode::Kind::Normal: break;
    }
    // Only a run for the user reads secrets into token fields; the diagnostic runs draw them empty.
    SettingsHooks::setSecretsReadable(true);

    // Qt would abort without a display; say what is missing instead.
    if (const QString problem = X11::displayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    QApplication app(argc, argv);
    nameApplication();
    WindowLook::useForApplication();
    ScreenColormap::watch();
    quitOnRequest(app);
    QApplication::setQuitOnLastWindowClosed(false);

    // One running copy per user: a second launch hands over and exits.
    SingleInstance instance;
    const QList<QUrl> urls = schemeURLs(args);
    if (!instance.tryBecomePrimary()) {
        if (!instance.refusal().isEmpty()) {
            std::fprintf(stderr, "Lumbra cannot start: %s\n", qPrintable(instance.refusal()));
            return 1;
        }
        // The running copy keeps a link's message to itself while "Show in Lumbra" is off; the
        // launch says so rather than hand over for nothing.
        registerSettingDefaults();
        const int status = handOver(
            urls,
            [](const QString& message, QString* why) { return SingleInstance::sendToPrimary(message, 2000, {}, why); },
            stderr, Defaults::shared().boolValue("automation.showMessages"));
        QThread::msleep(500);
        return status;
    }

    // SIGTERM and SIGINT take the normal quit path so the shut-down steps run at logout.
    UnixSignals::quitOnTermination();
    AppDelegate& delegate = AppDelegate::delegate();
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    QObject::connect(&instance, &SingleInstance::urlReceived, &delegate,
                     [&delegate](const QString& text) { delegate.openURLs({QUrl(text)}); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });
    QTimer::singleShot(0, &delegate, [&delegate, urls] {
        // The closed island shows first; the services start once it has painted.
        delegate.applicationDidFinishLaunching(true);
        if (!urls.isEmpty()) delegate.openURLs(urls);
    });
    return app.exec();
}

} // namespace Main
